/*
 * Gives a MapView's accessible tree one child per world. The map's factory-made interface answers
 * child queries through the view's MapWorldInterfaces, which registers a WorldAccessible for a
 * world index the first time one is asked for. Each WorldAccessible reads name, value, bounds and
 * state from the view at the moment it is asked, and its actions go through the view's Choose. The
 * ids are deleted as a group by Forget, so an index never outlives the map it was made for.
 */
#include "sector/MapAccessible.h"

#include "sector/MapView.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace kolvane {
namespace {

// object() is null, so the interface belongs to no QObject; its registered id lives until
// MapWorldInterfaces deletes it.
class WorldAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    WorldAccessible(MapView& view, std::size_t world) : view_(&view), world_(world) {}

    // A world index from an earlier, larger map turns invalid as soon as the view's current map
    // has fewer worlds.
    bool isValid() const override { return !view_.isNull() && world_ < view_->Map().worlds.size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        const MapWorld& world = view_->Map().worlds[world_];
        switch (kind) {
            case QAccessible::Name:
                return world.name;
            case QAccessible::Description:
                return view_->Map().HoverText(world);
            case QAccessible::Value:
                return world.valueText;
            default:
                return {};
        }
    }

    // HexBounds is in widget coordinates; only the top-left is mapped to the screen, the size
    // stays as drawn.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect bounds = view_->HexBounds(world_).toAlignedRect();
        return {view_->mapToGlobal(bounds.topLeft()), bounds.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        // Selected follows the view's mark; focused also needs the map itself to hold the keyboard
        // focus.
        const bool marked = view_->Marked() == world_;
        state.selected = marked;
        state.focused = marked && view_->hasFocus();
        state.invisible = !view_->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Set Focus first gives the map the focus, then both actions choose the world, marking it and
    // emitting WorldChosen.
    void doAction(const QString& name) override {
        if (!isValid()) return;
        if (name == setFocusAction()) view_->setFocus(Qt::OtherFocusReason);
        if (name == pressAction() || name == setFocusAction()) view_->Choose(world_);
    }

    const MapView* View() const { return view_.data(); }
    std::size_t World() const { return world_; }

private:
    QPointer<MapView> view_;
    std::size_t world_;
};

class MapAccessible final : public QAccessibleWidget {
public:
    explicit MapAccessible(MapView* view) : QAccessibleWidget(view, QAccessible::Canvas) {}

    int childCount() const override { return View().HasWorlds() ? static_cast<int>(View().Map().worlds.size()) : 0; }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return View().AccessibleWorlds().Of(static_cast<std::size_t>(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto world = View().AccessibleWorlds().WorldOf(child);
        return world ? static_cast<int>(*world) : -1;
    }

    // x and y arrive in screen coordinates and are mapped into the widget before hit testing.
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto world = View().WorldAt(View().mapFromGlobal(QPoint(x, y)));
        return world ? child(static_cast<int>(*world)) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (!View().hasFocus() || !View().Marked()) return nullptr;
        return child(static_cast<int>(*View().Marked()));
    }

private:
    // widget() is the MapView given to the constructor, which is what makes this cast hold.
    MapView& View() const { return *static_cast<MapView*>(widget()); }
};

// Other objects get null, leaving them to Qt's own interfaces.
QAccessibleInterface* MapFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<MapView*>(object)) return new MapAccessible(view);
    return nullptr;
}

}  // namespace

void ClaimMapAccessibility(MapView& view) {
    // The static makes the factory install once per process, on the first map made.
    static const bool installed = [] {
        QAccessible::installFactory(MapFactory);
        return true;
    }();
    (void)installed;
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
    // An interface cached before the widget was a MapView to qobject_cast is a plain one; deleting
    // it makes the next query go to MapFactory.
    if (made != nullptr && dynamic_cast<MapAccessible*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

MapWorldInterfaces::~MapWorldInterfaces() {
    Forget();
}

// Id 0 marks a world not yet made. With five worlds and ids_ empty, Of(2) grows ids_ to five and
// registers world 2 alone; an index past the map still gives null.
QAccessibleInterface* MapWorldInterfaces::Of(std::size_t world) {
    if (ids_.size() <= world) ids_.resize(view_.Map().worlds.size(), 0);
    if (world >= ids_.size()) return nullptr;
    if (ids_[world] == 0) ids_[world] = QAccessible::registerAccessibleInterface(new WorldAccessible(view_, world));
    return QAccessible::accessibleInterface(ids_[world]);
}

std::optional<std::size_t> MapWorldInterfaces::WorldOf(const QAccessibleInterface* child) const {
    const auto* world = dynamic_cast<const WorldAccessible*>(child);
    if (world == nullptr || world->View() != &view_ || world->World() >= ids_.size()) return std::nullopt;
    return world->World();
}

// Called before a map shows other worlds and when the map goes, so no interface keeps a stale
// index.
void MapWorldInterfaces::Forget() {
    for (const QAccessible::Id id : ids_) {
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    ids_.clear();
}

}  // namespace kolvane
