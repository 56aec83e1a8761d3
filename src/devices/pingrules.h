#pragma once

#include <QString>
#include <QStringList>

// How a ping is run and how its outcome is read, kept apart from the process so the rules can be
// checked against captured output.
namespace PingRules {

enum class Verdict { None, Reachable, Unreachable };

// Only a plain dotted-quad IPv4 address ("192.168.1.5") ever reaches the command line: no
// leading zeros (which some resolvers read as octal), no names, nothing that could pass as an option.
bool isDottedIPv4(const QString &text);

// One echo request, in the platform's syntax.
QStringList arguments(const QString &address);

// Windows ping, one piece of output at a time: the piece carrying the "Pinging" header is
// skipped (None) even when the answer comes in the same piece.
Verdict windowsPiece(const QString &piece);

// iputils ping, once the process has ended: reachable when it exited with 0 and a reply line
// follows the header.
Verdict iputilsResult(const QString &output, int exitCode, bool normalExit);

} // namespace PingRules
