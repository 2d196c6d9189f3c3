#pragma once

#include <ResultList.h>

#include <QAbstractListModel>

#include <cstddef>
#include <cstdint>
#include <optional>

class PaintPacer;

// Shows one Engine::ResultList to item views without copying its entries:
// data() reads each visible entry from the list when a view paints it.
//
// The list reports every change as it happens, up to millions per run. The
// model only notes them and passes them to the views in Publish(), so that a
// million appends cost a view one row insertion. Requests to repaint and
// marks go to the PaintPacer, which decides when the views catch up.
//
// The model follows the list through a subscription and the pacer through a
// pointer the pacer clears when it goes, so list, pacer and model may be
// destroyed in any order; a model whose list is gone shows no rows.
class ResultListModel : public QAbstractListModel, private Engine::ResultListObserver {
    Q_OBJECT

public:
    ResultListModel(Engine::ResultList& list, PaintPacer& pacer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Tells the views every change since the last call: a reset after a
    // Clear (or once the list is gone), one insertion for all appended rows,
    // one dataChanged for all written or reordered rows, then the latest mark.
    void Publish();

    // Whether the list asked for a repaint or marked an entry since the last
    // call.
    bool TakeRepaintRequest();

    // Has the views repaint at once (emits repaintNow()).
    void RepaintViews() { emit repaintNow(); }

signals:
    // The list marked this entry: select it and bring it into view.
    void marked(const QModelIndex& index);
    // Paint at once, without waiting for the event loop.
    void repaintNow();

private:
    friend class PaintPacer;

    void Appended(std::size_t first, std::size_t last) override;
    void Written(std::size_t pos) override;
    void Reordered(std::uint64_t exchanges) override;
    void Cleared() override;
    void Marked(std::size_t first, std::size_t last) override;
    void Refreshed() override;

    void Touch(std::size_t first, std::size_t last);
    void RequestRepaint();
    void NoteIfPending();
    int ListRows() const;
    // The pacer is going: nothing to tell any more.
    void ForgetPacer() { pacer_ = nullptr; }

    Engine::Subscription subscription_;
    PaintPacer* pacer_;
    int shown_ = 0;          // rows the views know of
    bool cleared_ = false;   // the list was cleared since the last Publish
    std::optional<std::size_t> first_, last_;  // rows written since the last Publish
    std::optional<std::size_t> mark_;
    bool repaint_ = false;
};
