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
/// its size. Only the window's own painting waits; grabbing or printing it paints everything.
class PaintingBehind final : public QObject {
public:
    PaintingBehind(QWidget& modal, QWidget& behind);
    ~PaintingBehind() override;
    PaintingBehind(const PaintingBehind&) = delete;
    PaintingBehind& operator=(const PaintingBehind&) = delete;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hides(const QWidget& widget) const;
    void paintWaiting();

    struct Waiting {
        QPointer<QWidget> widget;
        QRegion region;
    };
    QPointer<QWidget> modal_, behind_;
    std::vector<Waiting> waiting_;
    bool painting_ = false;
};

} // namespace kavrel
