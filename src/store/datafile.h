#pragma once

#include <QByteArray>
#include "store/storedobject.h"

#include <QJsonObject>
#include <QString>

// One database file: the CBOR encoding of a single JSON object.
//
// Saves go through an atomic replace, so a crash or a full disk mid-save leaves the previous
// content. A file that exists but cannot be read or decoded is never overwritten in place: the
// first save after such a read moves it aside under a ".damaged-<stamp>" name and says so.
class DataFile
{
public:
    void setPath(const QString &path);
    QString path() const { return filePath; }

    // Reads and decodes the file. Returns false when it cannot be opened (root left empty).
    // A file that is not a CBOR map decodes to an empty root.
    bool read(StoredObject &root);
    // Encodes and writes the root; returns false when nothing was written.
    bool write(const QJsonObject &root);
    // Writes bytes that are already the encoded root.
    bool writeBytes(const QByteArray &bytes);

    // Where the last unreadable file was moved to (empty when none was).
    QString keptDamagedPath() const { return keptAs; }

    static QByteArray encode(const QJsonObject &root);

private:
    bool keepDamagedCopy();

    QString filePath;
    QString keptAs;
    bool unreadable = false;
};
