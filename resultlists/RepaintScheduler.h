#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// Decides when a run's changes reach the screen.
//
// A run changes its lists up to millions of times and never returns to the
// event loop until it ends. A list's notifications only note what changed
// (they must not throw, and painting allocates), so nothing they ask for is
// painted inside them: the paced models publish their changes, and the views
// paint, when a widget asks to be repainted at once (Request, from outside
// any list notification) or when the run ends (Finish), which leaves the
// painting to the event loop. A request within a frame of the last paint
// waits for Finish, so a run that asks often spends its time on the analysis.
class RepaintScheduler {
    // What the pacer and its Pacing handles share, so that either may go first.
    struct Hub;

public:
    using Clock = std::chrono::steady_clock;

    // What the pacer paces: something that holds back changes until told to
    // publish them, and remembers whether a repaint was asked for.
    class Paced {
    public:
        // Tells the views every change held back. May throw std::bad_alloc.
        virtual void Publish() = 0;
        // Whether a repaint was asked for since the last call. Never throws.
        virtual bool TakeRepaintRequest() noexcept = 0;
        // Has the views repaint at once. May throw std::bad_alloc.
        virtual void RepaintViews() = 0;

    protected:
        ~Paced() = default;
    };

    // Keeps one Paced object paced until it goes (or the pacer does: then it
    // does nothing). Move-only; a default-constructed one paces nothing.
    class Pacing {
    public:
        Pacing() = default;
        Pacing(Pacing&&) noexcept = default;
        Pacing& operator=(Pacing&& other) noexcept;
        Pacing(const Pacing&) = delete;
        Pacing& operator=(const Pacing&) = delete;
        ~Pacing() { Cancel(); }

        // A change or a repaint request waits: only noted, never painted
        // here, so it is safe inside a list notification.
        void NoteRequest() noexcept;
        // Stops pacing now. Never throws.
        void Cancel() noexcept;

        // Made by Track, whose Hub no one else can name.
        Pacing(std::shared_ptr<Hub> hub, Paced* paced) : hub_(std::move(hub)), paced_(paced) {}

    private:
        std::shared_ptr<Hub> hub_;
        Paced* paced_ = nullptr;
    };

    explicit RepaintScheduler(Clock::duration frame);
    RepaintScheduler(const RepaintScheduler&) = delete;
    RepaintScheduler& operator=(const RepaintScheduler&) = delete;
    ~RepaintScheduler();

    void SetFrame(Clock::duration frame) { frame_ = frame; }

    // Paces `paced` until the returned handle goes. Throws std::bad_alloc.
    [[nodiscard]] Pacing Track(Paced& paced);

    // `widget` asks to be repainted at once. Paints when a frame has passed
    // since the last paint: every paced object publishes, those that asked
    // repaint their views, then every widget that asked repaints; otherwise
    // the request waits for Finish. Never call it from a list notification.
    // May throw std::bad_alloc; the widget is then painted by the event loop.
    void Request(QWidget& widget);

    // Whether a change or request waits to be shown.
    bool Pending() const noexcept;

    // The run has ended: every paced object publishes, and what still waits
    // is painted by the event loop. May throw std::bad_alloc; what it did not
    // publish is published by the next Finish or Request.
    void Finish();

private:
    struct Hub {
        std::vector<Paced*> paced;  // nullptr where one left during a walk
        int walking = 0;
        bool pending = false;
    };

    void Paint();
    // Calls `call` on every paced object; those that leave meanwhile are skipped.
    template <typename Call>
    void Walk(Call call);

    std::shared_ptr<Hub> hub_;
    Clock::duration frame_;
    std::optional<Clock::time_point> lastPaint_;  // the end of the last paint
    std::vector<QPointer<QWidget>> widgets_;      // asked to be repainted, not yet painted
};
