#include "look/wheel_over_lists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Installed on the lists; one for each scroll area, owned by it.
class TClosedListWheel : public QObject {
public:
    explicit TClosedListWheel(QScrollArea* area) : QObject(area), area_(area) {
        setObjectName("ClosedListWheel");
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* list = qobject_cast<QComboBox*>(watched);
        // A list moved out of the area again keeps its own wheel.
        if (event->type() != QEvent::Wheel || !list || !area_->isAncestorOf(list) ||
            (list->view() && list->view()->isVisible())) {
            return false;
        }
        QApplication::sendEvent(area_->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea* area_;
};

} // namespace

void ScrollAreaTakesTheWheelOverClosedLists(QScrollArea* area) {
    auto* filter = area->findChild<TClosedListWheel*>("ClosedListWheel", Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new TClosedListWheel(area);
    }
    for (QComboBox* list : area->findChildren<QComboBox*>()) {
        list->removeEventFilter(filter);
        list->installEventFilter(filter);
    }
}
