#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <vector>

namespace kavrel {

/// For as long as it lives, the widgets of `behind` that the opaque modal window hides completely are
/// not painted: nobody can see them, and the work that opened the modal window has usually changed them
/// again by the time it closes. Each of them is painted as soon as it may show again: when the modal
/// window moves, changes its size or state, or goes, and when anything in `behind` moves or changes
/// its size, and when `paintBehindNow` asks for it. Only the window's own painting waits; grabbing or printing it
/// paints everything. Until the modal window is active or has painted, `behind` paints nothing: the focus that leaves
/// it as the modal window takes it changes what it shows again, so it paints once, after that.
class PaintingBehind final : public QObject {
public:
    PaintingBehind(QWidget& modal, QWidget& behind);
    ~PaintingBehind() override;
    PaintingBehind(const PaintingBehind&) = delete;
    PaintingBehind& operator=(const PaintingBehind&) = delete;

    /// Paints at once what waits, while the modal window still hides it, and what else has changed behind it.
    void paintNow();
    const QWidget* modal() const { return modal_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hides(const QWidget& widget) const;
    void paintWaiting();
    void paintHeld();

    struct Waiting {
        QPointer<QWidget> widget;
        QRegion region;
    };
    QPointer<QWidget> modal_, behind_;
    std::vector<Waiting> waiting_;
    bool painting_ = false;
    bool released_ = false;     ///< by `paintNow`: nothing waits meanwhile
    bool modalStarted_ = false; ///< active or painted once
    bool held_ = false;         ///< a painting of `behind` asked for before that
};

/// Paints now what the modal window `modal` hides of the window behind it and holds back, as its going would paint
/// it, and what has changed there since the window behind last painted: for a moment that is spent waiting anyway,
/// such as for the server to make a commit durable, before the window goes. Nothing hidden shows sooner, since the
/// window still covers it.
void paintBehindNow(const QWidget& modal);

} // namespace kavrel
