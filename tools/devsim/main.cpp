// vorel-devsim: one simulated device on a loopback address, for trying the application
// without hardware. Several can run at once on 127.0.0.2, 127.0.0.3, ...
#include "simulateddevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

QString phaseText(SimulatedDevice::Phase phase)
{
    switch (phase) {
    case SimulatedDevice::Phase::StandBy:
        return QStringLiteral("stand-by");
    case SimulatedDevice::Phase::Ready:
        return QStringLiteral("ready");
    case SimulatedDevice::Phase::Warming:
        return QStringLiteral("warming (POW HV)");
    case SimulatedDevice::Phase::Transmitting:
        return QStringLiteral("transmitting (OSC Transmit)");
    case SimulatedDevice::Phase::Cooling:
        return QStringLiteral("cooling (HV, no OSC)");
    }
    return {};
}

bool loopback(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.isLoopback();
}

bool onOff(const QString &word, bool &value)
{
    if (word == QLatin1StringView("on"))
        value = true;
    else if (word == QLatin1StringView("off"))
        value = false;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorel-devsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VOREL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated Vorel device on a loopback address. It answers the device frames on TCP and "
        "announces itself by UDP, so the application finds it and connects.\n"
        "Commands on standard input: drop (close the connection), stop (stop transmitting by "
        "itself), status on|off, split on|off, garbage on|off, warm, cool, error <number>, quit."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addressOption(QStringLiteral("address"),
        QStringLiteral("Loopback address to serve on (default 127.0.0.2)."), QStringLiteral("ip"),
        QStringLiteral("127.0.0.2"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("TCP port (default 8888, the port the application connects to)."),
        QStringLiteral("port"), QStringLiteral("8888"));
    const QCommandLineOption serialOption(QStringLiteral("serial"),
        QStringLiteral("Serial number (default 20001)."), QStringLiteral("number"),
        QStringLiteral("20001"));
    const QCommandLineOption firmwareOption(QStringLiteral("firmware"),
        QStringLiteral("Firmware version (default 357)."), QStringLiteral("number"),
        QStringLiteral("357"));
    const QCommandLineOption modelOption(QStringLiteral("model"),
        QStringLiteral("Model to announce: 5 or 7 (default 7)."), QStringLiteral("model"),
        QStringLiteral("7"));
    const QCommandLineOption announceToOption(QStringLiteral("announce-to"),
        QStringLiteral("Where announcements go (default 127.0.0.1:11000)."),
        QStringLiteral("ip[:port]"), QStringLiteral("127.0.0.1:11000"));
    const QCommandLineOption intervalOption(QStringLiteral("interval"),
        QStringLiteral("Milliseconds between announcements (default 1000)."), QStringLiteral("ms"),
        QStringLiteral("1000"));
    const QCommandLineOption noAnnounceOption(QStringLiteral("no-announce"),
        QStringLiteral("Send no announcements."));
    const QCommandLineOption warmUpOption(QStringLiteral("warm-up"),
        QStringLiteral("Warm-up in milliseconds from HV to OSC (default 1500; longer than the "
                       "3 s the transmit time is given to spare is fine; -1: until the warm "
                       "command)."),
        QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption coolDownOption(QStringLiteral("cool-down"),
        QStringLiteral("Milliseconds HV stays up after OSC drops at the end of a transmission "
                       "(default 1000; 0: together; -1: until the cool command)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption transmittingOption(QStringLiteral("transmitting"),
        QStringLiteral("Fault: come up already transmitting (for the default 100 s), as a device "
                       "left on air by a host that went away."));
    const QCommandLineOption noStatusOption(QStringLiteral("no-status"),
        QStringLiteral("Fault: do not answer status requests."));
    const QCommandLineOption splitOption(QStringLiteral("split"),
        QStringLiteral("Fault: send every reply in two writes."));
    const QCommandLineOption garbageOption(QStringLiteral("garbage"),
        QStringLiteral("Fault: answer with random bytes."));
    parser.addOptions({addressOption, portOption, serialOption, firmwareOption, modelOption,
                       announceToOption, intervalOption, noAnnounceOption, warmUpOption,
                       coolDownOption, transmittingOption, noStatusOption, splitOption, garbageOption});
    parser.process(app);

    SimulatedDevice::Config config;
    config.address = QHostAddress(parser.value(addressOption));
    bool ok = true;
    bool allOk = true;
    config.port = parser.value(portOption).toUShort(&ok);
    allOk &= ok;
    config.serialNumber = parser.value(serialOption).toUInt(&ok);
    allOk &= ok;
    config.firmwareVersion = parser.value(firmwareOption).toUInt(&ok);
    allOk &= ok;
    config.model = parser.value(modelOption).toInt(&ok);
    allOk &= ok && (config.model == 5 || config.model == 7);
    config.announceIntervalMs = parser.value(intervalOption).toInt(&ok);
    allOk &= ok;
    config.warmUpMs = parser.value(warmUpOption).toInt(&ok);
    allOk &= ok;
    config.coolDownMs = parser.value(coolDownOption).toInt(&ok);
    allOk &= ok;
    config.announce = !parser.isSet(noAnnounceOption);
    config.startTransmitting = parser.isSet(transmittingOption);
    const QString announceTo = parser.value(announceToOption);
    const qsizetype colon = announceTo.indexOf(u':');
    config.announceTo = QHostAddress(colon < 0 ? announceTo : announceTo.left(colon));
    if (colon >= 0) {
        config.announcePort = announceTo.mid(colon + 1).toUShort(&ok);
        allOk &= ok;
    }
    if (!allOk) {
        err << "vorel-devsim: an option value is not valid; see --help\n";
        return 2;
    }
    // It is a stand-in for this computer only: nothing it sends leaves the machine.
    if (!loopback(config.address) || !loopback(config.announceTo)) {
        err << "vorel-devsim: --address and --announce-to must be IPv4 loopback addresses "
               "(127.x.x.x)\n";
        return 2;
    }

    SimulatedDevice device(config);
    device.setAnswerStatus(!parser.isSet(noStatusOption));
    device.setSplitReplies(parser.isSet(splitOption));
    device.setGarbageReplies(parser.isSet(garbageOption));
    if (!device.start()) {
        err << "vorel-devsim: cannot serve on " << config.address.toString() << ':' << config.port
            << ": " << device.errorString() << '\n';
        return 1;
    }
    out << "Vorel device " << config.serialNumber << " (firmware " << config.firmwareVersion
        << ") on " << config.address.toString() << ':' << device.serverPort();
    if (config.announce)
        out << ", announcing to " << config.announceTo.toString() << ':' << config.announcePort;
    out << Qt::endl;

    QObject::connect(&device, &SimulatedDevice::clientConnected, &app, [&out](const QHostAddress &peer) {
        out << "connected: " << peer.toString() << Qt::endl;
    });
    QObject::connect(&device, &SimulatedDevice::clientDisconnected, &app, [&out] {
        out << "disconnected" << Qt::endl;
    });
    QObject::connect(&device, &SimulatedDevice::frameReceived, &app,
                     [&out](const SimulatedDevice::ReceivedFrame &frame) {
                         out << "rx " << SimulatedDevice::describe(frame) << Qt::endl;
                     });
    QObject::connect(&device, &SimulatedDevice::phaseChanged, &app,
                     [&out](SimulatedDevice::Phase phase) {
                         out << "phase: " << phaseText(phase) << Qt::endl;
                     });

#ifdef Q_OS_UNIX
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(isatty(STDIN_FILENO));
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        QString line;
        if (!in.readLineInto(&line)) {
            input.setEnabled(false);
            return;
        }
        const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return;
        const QString &command = words.first();
        const QString argument = words.value(1);
        bool on = false;
        if (command == QLatin1StringView("quit")) {
            app.quit();
        } else if (command == QLatin1StringView("drop")) {
            device.dropConnection();
        } else if (command == QLatin1StringView("stop")) {
            device.stopByItself();
        } else if (command == QLatin1StringView("warm")) {
            device.finishWarmUp();
        } else if (command == QLatin1StringView("cool")) {
            device.finishCoolDown();
        } else if (command == QLatin1StringView("status") && onOff(argument, on)) {
            device.setAnswerStatus(on);
        } else if (command == QLatin1StringView("split") && onOff(argument, on)) {
            device.setSplitReplies(on);
        } else if (command == QLatin1StringView("garbage") && onOff(argument, on)) {
            device.setGarbageReplies(on);
        } else if (command == QLatin1StringView("error")) {
            device.setErrorWord(argument.toUInt(nullptr, 0));
        } else {
            out << "commands: drop, stop, status on|off, split on|off, garbage on|off, warm, cool, "
                   "error <number>, quit"
                << Qt::endl;
            return;
        }
        out << "ok" << Qt::endl;
    });
#endif

    return app.exec();
}
