#pragma once

// The undo history of a one-line box, grouped into undo steps exactly as a
// line edit groups its own: a cursor move ends a step; typing, a burst of
// Backspaces and a burst of Deletes are each one step; removing a selection
// joins with what is typed over it; a paste stands alone. It holds records
// of what changed, runs of characters at a time, and counts the bytes they
// take: past its limit the oldest steps go.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class UndoHistory {
public:
    // The order matters: the grouping rule compares kinds by it.
    enum class Kind : std::uint8_t {
        Separator,        // a step boundary, with the cursor and selection at it
        Insert,           // `text` went in at `position`, left to right
        Backspace,        // `text` went from `position` on, right to left
        Delete,           // `text` went from `position` on, each at `position`
        RemoveSelection,  // the selection `text` went from `position` on
        Selection,        // the selection [selectionStart, selectionEnd) and cursor before it went
    };
    struct Record {
        Kind kind = Kind::Separator;
        qsizetype position = 0;
        QString text;
        qsizetype cursor = 0;
        qsizetype selectionStart = 0;
        qsizetype selectionEnd = 0;
    };

    // 64 MiB: four replacements of a whole text of four million characters
    // (8 MB out, 8 MB in each) stay undoable, and the history never holds
    // more than a few times the largest text the window takes.
    static constexpr std::size_t DefaultByteLimit = std::size_t(64) << 20;

    const std::vector<Record>& Records() const { return records_; }
    std::size_t Done() const { return done_; }
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < records_.size(); }

    // The bytes the records take (their characters and the records
    // themselves). Throws nothing.
    std::size_t Bytes() const { return bytes_; }
    std::size_t ByteLimit() const { return byteLimit_; }
    // Past `limit`, the oldest steps are dropped after each edit; the newest
    // step stays whatever its size. Throws nothing.
    void SetByteLimit(std::size_t limit) { byteLimit_ = limit; }

    // The next record starts a new step. Throws nothing.
    void Separate() { separate_ = true; }
    bool Separating() const { return separate_; }
    // Withdraws a Separate whose edit failed. Throws nothing.
    void Unseparate() { separate_ = false; }
    void Clear();

    // What an edit adds, prepared before the text changes so that the text
    // and the history change together or not at all. Prepare throws what
    // allocation throws and leaves the history as it was; Commit throws
    // nothing.
    struct Addition {
        std::vector<Record> records;  // appended after the pending boundary
        bool joinsLast = false;       // records[0] only extends the last record
        QString joined;               // the last record's text after joining
        std::size_t addedBytes = 0;
    };
    // `cursor`, `selectionStart` and `selectionEnd` are the model's now, for
    // the boundary a pending Separate adds.
    Addition Prepare(std::vector<Record> records, qsizetype cursor, qsizetype selectionStart,
                     qsizetype selectionEnd);
    void Commit(Addition& addition) noexcept;

    // Where an undo starts taking back (it takes back [first, Done())), and
    // where a redo stops putting back (it puts back [Done(), last)).
    std::size_t UndoStart() const;
    std::size_t RedoEnd() const;
    // After the text has followed. Throws nothing.
    void SetDone(std::size_t done) { done_ = done; }

    static std::size_t BytesOf(const Record& record);

private:
    void Trim() noexcept;

    std::vector<Record> records_;
    std::size_t done_ = 0;
    bool separate_ = false;
    std::size_t bytes_ = 0;
    std::size_t byteLimit_ = DefaultByteLimit;
};
