#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class PresetBase;

// Where the genuine presets are fetched from and how a fetched body becomes the Genuine base.
namespace GenuineDownload {

// The environment variable and command-line option that name another address.
inline constexpr char UrlVariable[] = "VOREL_PRESETS_URL";
inline constexpr char UrlOption[] = "presets-url";

QUrl defaultUrl();
// The option's value when given, else the variable's, else the default. A text that is not an
// absolute URL gives an invalid URL, which the download reports instead of guessing.
QUrl chooseUrl(const QString &optionValue, const QString &variableValue);
// The variable's value or the default, for a window started without a command line.
QUrl fromEnvironment();

// Replaces the base with the presets of a downloaded database file. A body that is not a CBOR
// map holding a "presets" array leaves the base untouched; the reason is returned (empty when
// the base was replaced).
QString takeInto(PresetBase &base, const QByteArray &body);

} // namespace GenuineDownload
