// The three delegates drawn offscreen into images.
#include "widgets/checkboxdelegate.h"
#include "widgets/notescolordelegate.h"
#include "widgets/progressbardelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>

namespace {

const QColor paper(250, 0, 250); // a colour no style draws
const QRect cell(10, 6, 120, 32);

// The view may be given as the widget that asks for the drawing, as a real table does.
QImage render(const QStyledItemDelegate &delegate, const QVariant &value, QStyle::State state = QStyle::State_Enabled,
              const QWidget *view = nullptr)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), value, Qt::DisplayRole);
    QImage image(140, 44, QImage::Format_ARGB32);
    image.fill(paper);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = state;
    option.widget = view;
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

// The rectangle of everything drawn over the paper.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != paper)
                box |= QRect(x, y, 1, 1);
    return box;
}

int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != paper && image.pixelColor(x, y).lightness() < 100)
                ++n;
    return n;
}

// The share of the bar's length filled with the highlight colour, measured along a line above
// the label.
double filledShare(const QImage &image)
{
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const int y = cell.top() + 5;
    int filled = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (qAbs(c.hue() - highlight.hue()) < 12 && c.saturation() > 60)
            ++filled;
    }
    return double(filled) / cell.width();
}

} // namespace

class TestDelegates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkBox_data();
    void checkBox();
    void checkBoxIsCentredAndLeavesTheCellAlone_data();
    void checkBoxIsCentredAndLeavesTheCellAlone();
    void checkBoxEditorRoundTrip();
    void progressBar_data();
    void progressBar();
    void progressBarNonNumberDrawsZero();
    void notesDelegateDrawsLikeTheDefault();
};

void TestDelegates::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestDelegates::checkBox_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("\"1\" checked") << QVariant("1") << true;
    QTest::newRow("\"true\" checked") << QVariant("true") << true;
    QTest::newRow("\"0\" unchecked") << QVariant("0") << false;
    QTest::newRow("\"false\" unchecked") << QVariant("false") << false;
    QTest::newRow("empty unchecked") << QVariant("") << false;
}

void TestDelegates::checkBox()
{
    QFETCH(QVariant, value);
    QFETCH(bool, checked);
    CheckBoxDelegate delegate;
    const QImage on = render(delegate, "1");
    const QImage off = render(delegate, "0");
    QVERIFY(darkPixels(on) > darkPixels(off) + 4); // the check mark
    QCOMPARE(render(delegate, value), checked ? on : off);
}

void TestDelegates::checkBoxIsCentredAndLeavesTheCellAlone_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("no view") << QString();
    // The main window gives every widget in it a background of its own.
    QTest::newRow("view under the window's style sheet") << QString("background-color: rgb(255, 252, 246);");
}

void TestDelegates::checkBoxIsCentredAndLeavesTheCellAlone()
{
    QFETCH(QString, styleSheet);
    QTableWidget table(1, 1);
    table.setStyleSheet(styleSheet);
    const QWidget *view = styleSheet.isEmpty() ? nullptr : &table;
    CheckBoxDelegate delegate;
    const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Selected or not, only the indicator is drawn: no background, no highlight.
    for (QStyle::State state : {QStyle::State(QStyle::State_Enabled), QStyle::State_Enabled | QStyle::State_Selected}) {
        const QRect box = inkBox(render(delegate, "1", state, view));
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.width() <= indicator + 2, qPrintable(QString::number(box.width())));
        QVERIFY2(qAbs(box.center().x() - cell.center().x()) <= 1, qPrintable(QString::number(box.center().x())));
        QVERIFY2(qAbs(box.center().y() - cell.center().y()) <= 1, qPrintable(QString::number(box.center().y())));
    }
}

void TestDelegates::checkBoxEditorRoundTrip()
{
    CheckBoxDelegate delegate;
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, "1");
    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = cell;
    QWidget *editor = delegate.createEditor(&parent, option, index);
    auto *box = qobject_cast<QCheckBox *>(editor);
    QVERIFY(box);
    QCOMPARE(box->parent(), &parent);

    delegate.setEditorData(box, index);
    QVERIFY(box->isChecked());
    box->setChecked(false);
    delegate.setModelData(box, &model, index);
    QCOMPARE(model.data(index, Qt::EditRole), QVariant(0));
    box->setChecked(true);
    delegate.setModelData(box, &model, index);
    QCOMPARE(model.data(index, Qt::EditRole), QVariant(1));

    // The box's left edge at the cell's centre (10 + 120 / 2) less half the style's indicator;
    // right, top and bottom the cell's.
    delegate.updateEditorGeometry(box, option, index);
    const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QVERIFY(indicator > 0);
    QCOMPARE(box->geometry(), QRect(QPoint(70 - indicator / 2, 6), QPoint(129, 37)));
}

void TestDelegates::progressBar_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("minShare");
    QTest::addColumn<double>("maxShare");
    QTest::newRow("0 empty") << "0" << "0%" << 0.0 << 0.02;
    QTest::newRow("50 half") << "50" << "50%" << 0.4 << 0.6;
    QTest::newRow("100 full") << "100" << "100%" << 0.9 << 1.0;
}

void TestDelegates::progressBar()
{
    QFETCH(QString, value);
    QFETCH(QString, label);
    QFETCH(double, minShare);
    QFETCH(double, maxShare);
    ProgressBarDelegate delegate;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), value);
    QStyleOptionViewItem option;
    option.rect = cell;

    const QStyleOptionProgressBar bar = ProgressBarDelegate::barOption(option, model.index(0, 0));
    QCOMPARE(bar.text, label);
    QVERIFY(bar.textVisible);
    QCOMPARE(bar.textAlignment, Qt::AlignCenter);
    QCOMPARE(bar.rect, cell);

    const QImage image = render(delegate, value);
    QVERIFY(!inkBox(image).isEmpty());
    QVERIFY(cell.adjusted(-1, -1, 1, 1).contains(inkBox(image))); // antialiased edges may spill a pixel
    const double share = filledShare(image);
    QVERIFY2(share >= minShare && share <= maxShare, qPrintable(QString::number(share)));

    // The work table sits under the main window's style sheet; the bar still comes from the
    // application style.
    QTableWidget work(1, 1);
    work.setStyleSheet("background-color: rgb(255, 252, 246);");
    QCOMPARE(render(delegate, value, QStyle::State_Enabled, &work), image);
}

void TestDelegates::progressBarNonNumberDrawsZero()
{
    ProgressBarDelegate delegate;
    QVERIFY(inkBox(render(delegate, "-1")).isEmpty());                     // nothing at all
    QVERIFY(inkBox(render(delegate, "-1", QStyle::State_Selected)).isEmpty()); // not even a highlight
    QCOMPARE(render(delegate, "abc"), render(delegate, "0"));
    QCOMPARE(render(delegate, ""), render(delegate, "0"));
}

void TestDelegates::notesDelegateDrawsLikeTheDefault()
{
    QTableWidget table(3, 2);
    table.resize(400, 200);
    const QColor colours[] = {QColor(255, 200, 200), QColor(255, 255, 200), QColor(200, 255, 200)};
    for (int row = 0; row < 3; ++row) {
        auto *date = new QTableWidgetItem("20.03.2026 10:1" + QString::number(row));
        date->setBackground(colours[row]);
        table.setItem(row, 0, date);
        table.setItem(row, 1, new QTableWidgetItem("a note\nover two lines"));
    }
    table.item(1, 1)->setBackground(colours[1]);
    table.resizeRowsToContents();
    table.selectRow(2);

    const QImage plain = table.grab().toImage();
    notesColorDelegate delegate;
    table.setItemDelegate(&delegate);
    QCOMPARE(table.grab().toImage(), plain);
    table.setItemDelegate(nullptr);
}

QTEST_MAIN(TestDelegates)
#include "tst_delegates.moc"
