#pragma once

#include "store/storedobject.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class DamageReport;

// One database file: the CBOR encoding of a single JSON object.
//
// Saves go through an atomic replace (a temporary file renamed over the old one), so a crash,
// a kill or a full disk mid-save leaves the previous content. A file that exists but cannot be
// read, or whose content is damaged, is never overwritten: it is moved aside under a
// ".damaged-<date>-<time>" name when it is read, and the report (when given) hears of it.
class DataFile
{
public:
    void setPath(const QString &path);
    QString path() const { return filePath; }
    // Where kept-aside files are told; may be null. Not owned.
    void setDamageReport(DamageReport *report) { damageReport = report; }

    // Reads and decodes the file. Returns false when it cannot be opened (root left empty).
    // A damaged file decodes to an empty root and is kept aside.
    bool read(StoredObject &root);
    // Whether the last read found damaged bytes (and kept them aside).
    bool wasDamaged() const { return damagedOnRead; }
    // For content that decoded but lacks what its reader needs: kept aside like damaged bytes.
    void keepAside(const char *why);
    // Encodes and writes the root; returns false when nothing was written.
    bool write(const QJsonObject &root);
    // Writes bytes that are already the encoded root.
    bool writeBytes(const QByteArray &bytes);

    // Where the last damaged file was moved to (empty when none was).
    QString keptDamagedPath() const { return keptAs; }

    static QByteArray encode(const QJsonObject &root);

    // Removes what saves killed half-way left in a folder: the temporary files of the atomic
    // replace, "<file>.dat." followed by six letters. Nothing else is touched. Returns how many went.
    static int removeLeftoverTemporaries(const QString &folder);
    static bool isLeftoverTemporary(const QString &fileName);

private:
    bool keepDamagedCopy();

    QString filePath;
    QString keptAs;
    DamageReport *damageReport = nullptr;
    // The file at the path could not be read and is still there: a save must not replace it.
    bool unreadable = false;
    bool damagedOnRead = false;
};
