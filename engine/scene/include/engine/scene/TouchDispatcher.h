#pragma once

#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Touch.h"

namespace engine {

class Layer;
class Menu;
class Node;

// Collects touches as they happen and hands them out at the start of the next frame.
//
// Each run of same-phase touches (e.g. two fingers lifted in one frame) is one event. Menus come
// first, one touch at a time, in draw order from the top; a menu that takes a touch keeps it to the
// end. Every running touch-enabled layer then gets, in draw order from the top, one event with all
// the touches no menu took. While a scene transition runs nothing is delivered, and a touch that
// went down during it is ignored to its end.
//
// Only touches that went down are followed: a move, lift or cancel of a touch the dispatcher does
// not hold is dropped. A second down of a held id first ends the old touch as a cancel, so no menu
// or layer is left waiting for an end that never comes.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher();
    ~TouchDispatcher();

    void queueTouchBegan(int id, const Vec2& designPoint) { queue(Phase::Began, id, designPoint); }
    void queueTouchMoved(int id, const Vec2& designPoint) { queue(Phase::Moved, id, designPoint); }
    void queueTouchEnded(int id, const Vec2& designPoint) { queue(Phase::Ended, id, designPoint); }
    void queueTouchCancelled(int id, const Vec2& designPoint) { queue(Phase::Cancelled, id, designPoint); }
    void queue(Phase phase, int id, const Vec2& designPoint);
    std::size_t queuedCount() const { return queued_.size(); }

    // Delivers everything queued to the listeners under root; with `blocked` it delivers nothing.
    void dispatch(Node* root, bool blocked);
    // Ends every touch held now, or queued to go down, as a cancel at the next dispatch; later
    // events of those fingers are dropped until they go down again. For an app leaving the screen.
    void cancelHeldTouches();
    // Forgets queued and ongoing touches; a menu holding one lets it go.
    void clear();

private:
    struct QueuedTouch {
        Phase phase;
        int id;
        Vec2 location;
    };

    void dispatchRun(Node* root, Phase phase, const std::vector<QueuedTouch>& run);
    void dropDuringTransition(const QueuedTouch& queued);
    void cancelRepeatedDown(Node* root, int id);
    void releaseMenuTouch(int id);
    bool routeToMenu(Node* root, Phase phase, const Touch& touch);
    void deliverToLayers(Node* root, Phase phase, const std::vector<Touch>& touches);
    Touch makeTouch(const QueuedTouch& queued);

    std::vector<QueuedTouch> queued_;
    // Where each ongoing touch went down and last was.
    std::map<int, std::pair<Vec2, Vec2>> ongoing_;
    std::map<int, RefPtr<Menu>> takenByMenu_;
};

}  // namespace engine
