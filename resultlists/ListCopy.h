#pragma once

#include "engine/ResultList.h"

#include <QString>

#include <cstddef>

class QMenu;
class ResultListView;

// The most that "Copy all" puts on the clipboard at once. A list may hold
// tens of millions of entries; their text would take gigabytes and the
// clipboard would hand all of it to every program that pastes.
struct CopyAllBound {
    std::size_t entries = 1'000'000;
    std::size_t characters = 32u << 20;  // 64 MB of UTF-16
};

// Why the first `rows` entries of `list` are not copied together, for the
// menu to show; empty when they fit in `bound`. Looks at no more than
// bound.entries entries.
QString CopyAllRefusal(const Engine::ResultList& list, std::size_t rows, CopyAllBound bound = {});

// The first `rows` entries of `list`, each followed by a line feed.
QString JoinedEntries(const Engine::ResultList& list, std::size_t rows);

// What a copy did.
enum class Copied {
    Done,         // the clipboard holds the entries
    Nothing,      // nothing to copy, or more than the bound: the clipboard is as it was
    OutOfMemory,  // the text did not fit in memory: the clipboard is as it was
};

// Puts the view's current entry on the clipboard, exactly as the list holds
// it; nothing happens without a current entry. Never throws.
Copied CopyCurrentEntry(const ResultListView& view);

// Puts every entry of the view on the clipboard, one per line, when they fit
// in `bound`. Never throws.
Copied CopyAllEntries(const ResultListView& view, CopyAllBound bound = {});

// Why "Copy all" cannot copy the view's entries now, for the menu to say:
// the list is empty, or CopyAllRefusal; empty when it can. Throws
// std::bad_alloc.
QString CopyAllUnavailable(const ResultListView& view, CopyAllBound bound = {});

// The view's context menu: "Copy" (the current entry) and "Copy all", which
// is disabled, and says why in its caption and tooltip (CopyAllUnavailable),
// when it cannot copy. The actions are named "copy" and "copyAll"; one that
// runs out of memory says so in a tooltip over the view. The view's own
// actions (QWidget::actions(), given from outside) follow after a separator.
// The menu is a child of the view and stays after it closes, to be shown
// again after UpdateListMenu. Throws std::bad_alloc.
QMenu* NewListMenu(ResultListView& view, CopyAllBound bound = {});

// Brings a menu made by NewListMenu up to date with the view: which entries
// are available, why "Copy all" is not, and the view's actions added since.
// Throws std::bad_alloc.
void UpdateListMenu(QMenu& menu, const ResultListView& view, CopyAllBound bound = {});

// Gives the view its copy key and its context menu (NewListMenu with
// `bound`, made once and brought up to date each time it opens), for as
// long as it lives. What runs out of memory says so in a
// tooltip and leaves the view as it was.
void AttachListCopying(ResultListView& view, CopyAllBound bound = {});

// What a copy that ran out of memory tells the user.
QString CopyOutOfMemoryMessage();
