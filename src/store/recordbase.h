#pragma once

#include "store/datafile.h"
#include "store/logging.h"
#include "store/matchfilter.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What a record type provides: reading from its stored object (fields it does not find keep
// their defaults) and writing all its fields.
template <typename R>
concept StoredRecord = std::default_initializable<R> && requires(R r, const R cr, const StoredObject m, ObjectWriter &w) {
    r.read(m);
    cr.write(w);
};

// The ordered record store behind every database and every nested list, with the cursor that
// pages and callers move before using the getters and setters of the current record.
//
// The cursor may stand outside the records (past the end after next() returned false); getters
// then give an empty value and setters do nothing.
template <StoredRecord Record>
class RecordBase
{
public:
    explicit RecordBase(QString arrayKey = QStringLiteral("--none--"), QString logName = {})
        : m_key(std::move(arrayKey)), m_keyLatin1(m_key.toLatin1()), m_version(QStringLiteral("1"))
        , m_logName(std::move(logName))
    {
    }
    virtual ~RecordBase() = default;
    RecordBase(const RecordBase &) = default;
    RecordBase &operator=(const RecordBase &) = default;

    void setPath(const QString &path) { m_file.setPath(path); }
    QString path() const { return m_file.path(); }
    QString keptDamagedPath() const { return m_file.keptDamagedPath(); }
    void setDamageReport(DamageReport *report) { m_file.setDamageReport(report); }

    void setFilter(const QString &text)
    {
        m_filter = text;
        m_foldedFilter = foldForFilter(text);
        m_filterActive = !text.isEmpty();
    }
    QString filter() const { return m_filter; }
    bool filterActive() const { return m_filterActive; }
    // Lookups see every record: the filter stops applying while its text stays for the search
    // field, until the text is set again.
    void switchFilterOff() { m_filterActive = false; }

    int current() const { return m_current; }
    void setCurrent(int index) { m_current = index; }
    int count() const { return int(m_records.size()); }
    QString key() const { return m_key; }
    QString version() const { return m_version; }
    bool isOnRecord() const { return m_current >= 0 && m_current < count(); }

    const QList<Record> &records() const { return m_records; }
    QList<Record> &records() { return m_records; }

    Record *currentRecord() { return isOnRecord() ? &m_records[m_current] : nullptr; }
    const Record *currentRecord() const { return isOnRecord() ? &m_records[m_current] : nullptr; }

    bool matches(int index) const
    {
        if (!m_filterActive)
            return true;
        if constexpr (requires(const Record r) { { r.filterText() } -> std::convertible_to<QString>; })
            return matchesFoldedFilter(m_records.at(index).filterText(), m_foldedFilter);
        else
            return false;
    }

    // Returns whether the cursor stands on a matching record.
    bool first()
    {
        m_current = 0;
        if (m_filterActive && (count() == 0 || !matches(0)))
            return next();
        return isOnRecord();
    }

    bool next()
    {
        ++m_current;
        if (m_current >= count())
            return false;
        if (!m_filterActive)
            return true;
        for (; m_current < count(); ++m_current) {
            if (matches(m_current))
                return true;
        }
        return false;
    }

    // Turns a table row into a record index while a filter hides records.
    void selectRow(int row)
    {
        first();
        if (row > 0 && row <= count()) {
            for (int i = 0; i < row; ++i)
                next();
        }
    }

    int removeCurrent()
    {
        if (!isOnRecord())
            return count();
        m_records.removeAt(m_current);
        if (count() == 0)
            m_current = 0;
        else if (m_current + 1 >= count())
            m_current = count() - 1;
        return count();
    }

    void insertAt(int index, const Record &record)
    {
        m_records.insert(qBound(0, index, count()), record);
    }
    void append(const Record &record) { m_records.append(record); }
    // Before the current record (at the end when the cursor is past it); the cursor then stands
    // on the new record. Returns its index.
    int insertAtCurrent(const Record &record)
    {
        const int at = qBound(0, m_current, count());
        m_records.insert(at, record);
        m_current = at;
        return at;
    }
    void swapRecords(int a, int b) { m_records.swapItemsAt(a, b); }
    void clear()
    {
        m_records.clear();
        m_current = 0;
    }

    bool readBase()
    {
        if (!m_logName.isEmpty())
            qCDebug(lcStore).noquote() << "readBase" << m_logName << '"' + path() + '"';
        StoredObject root;
        if (!m_file.read(root))
            return false;
        // A map without its record array was not written by a save of this base: reading it as
        // empty would have the next save replace it.
        if (!m_file.wasDamaged() && !root.array(QLatin1StringView(m_keyLatin1))) {
            m_file.keepAside("lacks its records");
            root = StoredObject();
        }
        readStored(root);
        return true;
    }

    bool saveBase()
    {
        if (!m_logName.isEmpty())
            qCDebug(lcStore).noquote() << "saveBase" << m_logName << '"' + path() + '"';
        CborObjectWriter writer;
        write(writer);
        QByteArray bytes;
        writer.finish(bytes);
        return m_file.writeBytes(bytes);
    }

    // Puts "version", the record array and any header keys into the object.
    void writeJson(QJsonObject &object) const
    {
        JsonObjectWriter writer(object);
        write(writer);
    }

    void write(ObjectWriter &out) const
    {
        out.text(QLatin1StringView("version"), m_version);
        out.objectArray(QLatin1StringView(m_keyLatin1), count(),
                        [this](qsizetype i, ObjectWriter &element) { m_records.at(i).write(element); });
        writeHeader(out);
    }

    void readJson(const QJsonObject &object) { readStored(StoredObject::fromJson(object)); }

    // The same as readJson, from an object as decoded from a file.
    void readStored(const StoredObject &object)
    {
        m_records.clear();
        m_current = 0;
        readHeader(object);
        const QList<StoredObject> *elements = object.array(QLatin1StringView(m_keyLatin1));
        if (!elements)
            return;
        m_records.reserve(elements->size());
        for (const StoredObject &element : *elements) {
            Record record;
            record.read(element); // an element that was not an object gives a record of defaults
            m_records.append(std::move(record));
        }
    }

protected:
    // Bases with a header add their keys to the same object.
    virtual void writeHeader(ObjectWriter &) const {}
    virtual void readHeader(const StoredObject &) {}

    // The lookup of every base: the filter is switched off, every record is scanned, the cursor
    // is left on the last match (0 when none) and the number of matches is returned.
    template <typename Predicate>
    int findWhere(Predicate matchesRecord)
    {
        switchFilterOff();
        int found = 0;
        int last = 0;
        for (int i = 0; i < count(); ++i) {
            if (matchesRecord(m_records.at(i))) {
                ++found;
                last = i;
            }
        }
        m_current = last;
        return found;
    }

    // For the one-line getters and setters of concrete bases.
    template <typename T>
    T get(T Record::*field) const
    {
        const Record *record = currentRecord();
        return record ? record->*field : T{};
    }
    template <typename T, typename V>
    void set(T Record::*field, V &&value)
    {
        if (Record *record = currentRecord())
            record->*field = std::forward<V>(value);
    }

private:
    QString m_filter;
    QString m_foldedFilter; // the filter as every candidate is compared with it, folded once
    bool m_filterActive = false;
    int m_current = 0;
    QString m_key;
    QByteArray m_keyLatin1;
    QString m_version;
    QList<Record> m_records;
    DataFile m_file;
    QString m_logName;
};
