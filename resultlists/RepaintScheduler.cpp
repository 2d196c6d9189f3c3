#include "resultlists/RepaintScheduler.h"

#include <algorithm>
#include <utility>

RepaintScheduler::Pacing& RepaintScheduler::Pacing::operator=(Pacing&& other) noexcept
{
    if (this != &other) {
        Cancel();
        hub_ = std::move(other.hub_);
        paced_ = std::exchange(other.paced_, nullptr);
    }
    return *this;
}

void RepaintScheduler::Pacing::NoteRequest() noexcept
{
    if (hub_)
        hub_->pending = true;
}

void RepaintScheduler::Pacing::Cancel() noexcept
{
    if (!hub_)
        return;
    auto& paced = hub_->paced;
    if (const auto at = std::find(paced.begin(), paced.end(), paced_); at != paced.end()) {
        // A walk still goes through the vector: leave a gap it skips.
        if (hub_->walking > 0)
            *at = nullptr;
        else
            paced.erase(at);
    }
    hub_.reset();
    paced_ = nullptr;
}

RepaintScheduler::RepaintScheduler(Clock::duration frame) : hub_(std::make_shared<Hub>()), frame_(frame) {}

RepaintScheduler::~RepaintScheduler()
{
    // Handles still alive keep the hub, and find nothing to tell.
    hub_->paced.clear();
}

RepaintScheduler::Pacing RepaintScheduler::Track(Paced& paced)
{
    std::erase(hub_->paced, nullptr);
    hub_->paced.push_back(&paced);
    return Pacing(hub_, &paced);
}

bool RepaintScheduler::Pending() const noexcept
{
    return hub_->pending || !widgets_.empty();
}

template <typename Call>
void RepaintScheduler::Walk(Call call)
{
    ++hub_->walking;
    struct Done {
        Hub& hub;
        ~Done()
        {
            if (--hub.walking == 0)
                std::erase(hub.paced, nullptr);
        }
    } done{*hub_};
    for (std::size_t k = 0; k < hub_->paced.size(); ++k)
        if (Paced* paced = hub_->paced[k])
            call(*paced);
}

void RepaintScheduler::Request(QWidget& widget)
{
    if (std::find(widgets_.begin(), widgets_.end(), &widget) == widgets_.end())
        widgets_.emplace_back(&widget);
    const Clock::time_point now = Clock::now();
    if (!lastPaint_ || now - *lastPaint_ >= frame_)
        Paint();
}

void RepaintScheduler::Paint()
{
    // Every paced object first, so that no view paints rows its model has not told it of.
    Walk([](Paced& paced) { paced.Publish(); });
    Walk([](Paced& paced) {
        if (paced.TakeRepaintRequest())
            paced.RepaintViews();
    });
    // Each leaves the list once painted: one whose paint fails is updated by Finish.
    while (!widgets_.empty()) {
        const QPointer<QWidget> widget = widgets_.back();
        if (widget)
            widget->repaint();
        widgets_.pop_back();
    }
    hub_->pending = false;
    // Counted from the end of the paint, so painting takes at most half the time.
    lastPaint_ = Clock::now();
}

void RepaintScheduler::Finish()
{
    // Publishing has the views update what changed; a request without a
    // change has nothing left to show.
    Walk([](Paced& paced) {
        paced.Publish();
        paced.TakeRepaintRequest();
    });
    for (const QPointer<QWidget>& widget : widgets_)
        if (widget)
            widget->update();
    widgets_.clear();
    hub_->pending = false;
}
