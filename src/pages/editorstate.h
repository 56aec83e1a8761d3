#pragma once

#include <QString>

#include <algorithm>

// What the preset and program editors know of the record they edit, and where a commit writes it.
struct EditorState {
    struct Key {
        QString name;
        int version = 0;
        bool operator==(const Key &) const = default;
    };

    bool isNew = false;
    int newIndex = -1; // where an uncommitted new record goes into the edited base: it is not there before its commit
    Key openedKey;
    Key candidateKey;
    bool protectedFlag = false;
    bool overwriteFlag = false;

    // New: the draft is to go before the selected record, at the end when none is selected.
    void startNew(int selectedRecord, int count)
    {
        isNew = true;
        newIndex = selectedRecord < 0 ? count : selectedRecord;
    }

    // A record of the edited base is being deleted: true when it is the open one, which the editor
    // must let go of. A new record's place moves up with the records before it.
    bool recordDeleted(int record, const Key &key)
    {
        if (!isNew)
            return key == openedKey;
        if (record < newIndex)
            --newIndex;
        return false;
    }

    // Puts the edited base's cursor on the record a commit writes; a new record (the draft) enters
    // the base only now. A record the typed key is to overwrite goes first, and the opened record
    // takes its key. False when there is nothing to write to: the opened record is gone, and
    // writing would land on another one.
    template <typename Base, typename Record>
    bool placeCommitCursor(Base &edited, const Record &draft)
    {
        if (isNew) {
            newIndex = std::clamp(newIndex, 0, edited.count());
            edited.insertAt(newIndex, draft);
        }
        if (overwriteFlag && edited.find(candidateKey.name, candidateKey.version) > 0) {
            overwriteFlag = false;
            const int replaced = edited.current();
            edited.removeCurrent();
            if (isNew && replaced < newIndex)
                --newIndex;
            if (!isNew)
                edited.find(openedKey.name, openedKey.version);
            openedKey = candidateKey;
        } else if (!isNew && edited.find(openedKey.name, openedKey.version) == 0) {
            return false;
        }
        if (isNew)
            edited.setCurrent(newIndex);
        if (!edited.isOnRecord())
            return false;
        isNew = false;
        newIndex = -1;
        return true;
    }
};
