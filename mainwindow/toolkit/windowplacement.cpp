#include "windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <tuple>

#include "usersettings.h"

namespace velmora {
namespace {

enum class Side { Right, Left, Below, Above };
constexpr Side kSides[] = {Side::Right, Side::Left, Side::Below, Side::Above};

bool beside(Side s) { return s == Side::Right || s == Side::Left; }

// The part of area on one side of owner, past the gap; empty where there is none.
QRect sideOf(const QRect& owner, const QRect& area, Side s) {
    switch (s) {
    case Side::Right: return QRect(QPoint(owner.right() + 1 + kPlacementGap, area.top()), area.bottomRight());
    case Side::Left: return QRect(area.topLeft(), QPoint(owner.left() - 1 - kPlacementGap, area.bottom()));
    case Side::Below: return QRect(QPoint(area.left(), owner.bottom() + 1 + kPlacementGap), area.bottomRight());
    case Side::Above: return QRect(area.topLeft(), QPoint(area.right(), owner.top() - 1 - kPlacementGap));
    }
    return {};
}

long long areaOf(const QRect& r) { return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

long long covered(const QRect& r, const std::vector<QRect>& others) {
    long long sum = 0;
    for (const QRect& o : others)
        sum += areaOf(r.intersected(o));
    return sum;
}

int clamped(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Where along a side the window may start: level with the owner, or just past another window.
std::vector<int> startsAlong(Side s, const QRect& owner, QSize size, const std::vector<QRect>& others) {
    std::vector<int> starts{beside(s) ? owner.top() : owner.left()};
    for (const QRect& o : others) {
        if (beside(s)) {
            starts.push_back(o.bottom() + 1 + kPlacementGap);
            starts.push_back(o.top() - kPlacementGap - size.height());
        } else {
            starts.push_back(o.right() + 1 + kPlacementGap);
            starts.push_back(o.left() - kPlacementGap - size.width());
        }
    }
    return starts;
}

// The frame's size on a side: across it as much of wanted as the room there holds, along
// it as much as the area holds, never below minimum.
QSize sizeOn(Side s, const QRect& room, const QRect& area, QSize wanted, QSize minimum) {
    QSize size = wanted.boundedTo(area.size());
    if (beside(s))
        size.setWidth(std::min(size.width(), std::max(room.width(), 0)));
    else
        size.setHeight(std::min(size.height(), std::max(room.height(), 0)));
    return size.expandedTo(minimum);
}

// The frame on a side, against the owner where the room holds it, else pushed to the
// area's edge; at a start along the side, moved into the area.
QRect frameOn(Side s, const QRect& room, const QRect& area, QSize size, int start) {
    const int lastX = area.right() + 1 - size.width(), lastY = area.bottom() + 1 - size.height();
    int across = 0;  // x beside, y below or above, before it is moved into the area
    switch (s) {
    case Side::Right: across = room.left(); break;
    case Side::Left: across = room.right() + 1 - size.width(); break;
    case Side::Below: across = room.top(); break;
    case Side::Above: across = room.bottom() + 1 - size.height(); break;
    }
    if (beside(s))
        return QRect(QPoint(clamped(across, area.left(), lastX), clamped(start, area.top(), lastY)), size);
    return QRect(QPoint(clamped(start, area.left(), lastX), clamped(across, area.top(), lastY)), size);
}

}  // namespace

QRect PlaceBeside(const QRect& owner, QSize wanted, QSize minimum, const QRect& area,
                  const std::vector<QRect>& others) {
    // the best covers nothing of the owner, else leaves where the user takes hold of it (the
    // title bar's left half, the menus under it) and covers the least of it; then keeps the
    // size, covers the least of the others, keeps the most of the size; the first of equals
    const QRect handle(owner.topLeft(), QSize(owner.width() / 2, std::min(owner.height(), kOwnerHandleHeight)));
    using Score = std::tuple<bool, bool, long long, bool, long long, long long>;
    std::optional<std::pair<Score, QRect>> best;
    for (const Side s : kSides) {
        const QRect room = sideOf(owner, area, s);
        const QSize size = sizeOn(s, room, area, wanted, minimum);
        for (const int start : startsAlong(s, owner, size, others)) {
            const QRect frame = frameOn(s, room, area, size, start);
            const long long over = areaOf(frame.intersected(owner));
            const Score score{over > 0, frame.intersects(handle), over, size != wanted, covered(frame, others),
                              -areaOf(frame)};
            if (!best || score < best->first)
                best = {score, frame};
        }
    }
    return best->second;
}

QRect KeptInside(const QRect& frame, QSize minimum, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimum);
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

namespace {

// The frame's margins as the system draws them around a shown window.
QMargins frameMargins(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QScreen* screenOf(const QRect& frame, QWidget* fallback) {
    QScreen* s = QGuiApplication::screenAt(frame.center());
    return s ? s : fallback->screen();
}

// Sits on the window: keeps its place when it hides or goes, and tells the size the user
// chose from the one the screen forced.
class Placement : public QObject {
public:
    Placement(QWidget* window, QLatin1StringView group, bool resizable, QSize chosen)
        : QObject(window), window_(window), group_(group), resizable_(resizable), chosen_(chosen) {
        window->installEventFilter(this);
    }
    ~Placement() override {
        if (shown_)
            keep();
    }

    void forced(QSize size) { forced_ = size; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            shown_ = true;
            if (!settled_)
                settle();
            place_ = window_->pos();
            break;
        case QEvent::Hide:
            place_ = window_->pos();
            keep();
            shown_ = false;
            break;
        case QEvent::Move:
            if (shown_)
                place_ = window_->pos();
            break;
        case QEvent::Resize:
            // a size other than the one the screen forced is the user's
            if (shown_ && window_->size() != forced_)
                chosen_ = window_->size();
            break;
        default: break;
        }
        return false;
    }

private:
    // Shown, the window has its own frame, which may be wider than the owner's that stood
    // for it: what that let stick out of the screen comes back in.
    void settle() {
        settled_ = true;
        const QRect frame = window_->frameGeometry();
        const QMargins m = frameMargins(window_);
        const QSize extra(m.left() + m.right(), m.top() + m.bottom());
        const QRect inside =
            KeptInside(frame, window_->minimumSize() + extra, screenOf(frame, window_)->availableGeometry());
        if (inside == frame)
            return;
        if (resizable_ && inside.size() != frame.size()) {
            forced_ = inside.size() - extra;
            window_->resize(*forced_);
        }
        window_->move(inside.topLeft());
    }

    void keep() {
        QSettings s = UserSettings();
        s.setValue(SettingsKey(group_, "posizione"), place_);
        if (resizable_)
            s.setValue(SettingsKey(group_, "dimensione"), chosen_);
    }

    QWidget* window_;
    QLatin1StringView group_;
    bool resizable_;
    QSize chosen_;
    std::optional<QSize> forced_;
    bool shown_ = false;
    bool settled_ = false;
    QPoint place_;
};

}  // namespace

void PlaceToolWindow(QWidget* window, QWidget* owner, QLatin1StringView group) {
    if (QLayout* l = window->layout())
        l->activate();  // a layout of fixed size gives the window its size now
    const bool resizable = window->minimumSize() != window->maximumSize();
    const QSettings kept = UserSettings();
    const QString placeKey = SettingsKey(group, "posizione"), sizeKey = SettingsKey(group, "dimensione");
    QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (resizable && kept.contains(sizeKey))
        size = kept.value(sizeKey).toSize();
    size = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    auto* placement = new Placement(window, group, resizable, size);

    // a window not yet shown has no frame: the owner's, drawn by the same system, stands for it
    const QMargins margins = frameMargins(owner);
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize wanted = size + extra, minimum = window->minimumSize().expandedTo(QSize(1, 1)) + extra;
    QRect frame;
    if (kept.contains(placeKey)) {
        const QRect left(kept.value(placeKey).toPoint(), wanted);
        frame = KeptInside(left, minimum, screenOf(left, owner)->availableGeometry());
    } else {
        std::vector<QRect> others;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w != owner && w->isVisible() && w->parentWidget() == owner)
                others.push_back(w->frameGeometry());
        const QRect ownerFrame = owner->frameGeometry();
        frame = PlaceBeside(ownerFrame, wanted, minimum, screenOf(ownerFrame, owner)->availableGeometry(), others);
    }
    const QSize client = frame.size() - extra;
    if (resizable) {
        window->resize(client);
        if (client != size)
            placement->forced(client);
    }
    window->move(frame.topLeft());
}

}  // namespace velmora
