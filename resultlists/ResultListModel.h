#pragma once

#include "resultlists/RepaintScheduler.h"

#include "engine/ResultList.h"

#include <QAbstractListModel>

#include <cstddef>
#include <cstdint>
#include <optional>

// Shows one Engine::ResultList to item views without copying its entries:
// data() reads each visible entry from the list when a view paints it.
//
// The list reports every change as it happens, up to millions per run. The
// model only notes them (a note never throws and never paints) and passes
// them to the views in Publish(), which its RepaintScheduler calls outside every
// list notification, so that a million appends cost a view one row
// insertion.
//
// The model follows the list through a subscription and is paced through a
// RepaintScheduler::Pacing handle, so list, pacer and model may be destroyed in any
// order; a model whose list is gone shows no rows. Views reach the entries
// only through it (List()), never through a list of their own.
class ResultListModel : public QAbstractListModel,
                        private Engine::ResultListObserver,
                        private RepaintScheduler::Paced {
    Q_OBJECT

public:
    ResultListModel(Engine::ResultList& list, RepaintScheduler& pacer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list followed, or nullptr once it has gone.
    const Engine::ResultList* List() const noexcept { return subscription_.List(); }
    // Rows that both the views and the list have.
    int EntriesShown() const noexcept;

    // Tells the views every change since the last call: a reset after a
    // Clear (or once the list is gone), one insertion for all appended rows,
    // one dataChanged for all written or reordered rows, then the latest mark.
    // What a view does with them may throw std::bad_alloc; the changes not yet
    // told stay noted for the next call.
    void Publish() override;

    // Whether the list asked for a repaint or marked an entry since the last
    // call.
    bool TakeRepaintRequest() noexcept override;

    // Has the views repaint at once (emits repaintNow()).
    void RepaintViews() override { emit repaintNow(); }

signals:
    // The list marked this entry: select it and bring it into view.
    void marked(const QModelIndex& index);
    // Paint at once, without waiting for the event loop.
    void repaintNow();

private:
    void Appended(std::size_t first, std::size_t last) noexcept override;
    void Written(std::size_t pos) noexcept override;
    void Reordered(std::uint64_t exchanges) noexcept override;
    void Cleared() noexcept override;
    void Marked(std::size_t first, std::size_t last) noexcept override;
    void Refreshed() noexcept override;

    void Touch(std::size_t first, std::size_t last) noexcept;
    void RequestRepaint() noexcept;
    int ListRows() const noexcept;

    // Declared in the order they are made; the pacing goes first.
    Engine::Subscription subscription_;
    int shown_ = 0;          // rows the views know of
    bool cleared_ = false;   // the list was cleared since the last Publish
    std::optional<std::size_t> first_, last_;  // rows written since the last Publish
    std::optional<std::size_t> mark_;
    bool repaint_ = false;
    RepaintScheduler::Pacing pacing_;
};
