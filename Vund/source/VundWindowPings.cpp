// Pings wait in one queue shared by all windows until the layout of the frame
// is done; the window then hands each one up its frame's parent chain.
#include <vector>

#include "VundWindow.h"

namespace {

// Never freed: frames deleted by static destructors may still ask it.
List<VundFrame::Ping*>& PingList() {
  static List<VundFrame::Ping*>* list = new List<VundFrame::Ping*>;
  return *list;
}

// The pings taken out of the queue for the delivery under way; a frame that
// dies meanwhile empties its slots here too.
std::vector<VundFrame::Ping*>& Delivering() {
  static std::vector<VundFrame::Ping*>* pings = new std::vector<VundFrame::Ping*>;
  return *pings;
}

}  // namespace

void VundWindow::RegisterPing(VundFrame::Ping* ping) {
  VundWindow* window = ping->GetFrame()->GetWindow();
  if (window != nullptr && window->is_delivering_pings_)
    PropogatePing(ping);
  else
    PingList().push_back(ping);
}

void VundWindow::UnregisterAllPings(VundFrame* frame) {
  List<VundFrame::Ping*>& list = PingList();
  for (ListId id = list.begin(), next; id.IsValid(); id = next) {
    next = list.next(id);
    if (list[id]->GetFrame() == frame) {
      delete list[id];
      list.erase(id);
    }
  }
  for (VundFrame::Ping*& ping : Delivering()) {
    if (ping != nullptr && ping->GetFrame() == frame) {
      delete ping;
      ping = nullptr;
    }
  }
}

int VundWindow::GetNumQueuedPings() { return PingList().size(); }

void VundWindow::PropogatePing(VundFrame::Ping* ping) {
  VundFrame* frame = ping->GetFrame();
  VundFrame* parent = frame->GetParent();
  if (parent != nullptr) {
    int x1, y1, x2, y2;
    ping->GetCoords(&x1, &y1, &x2, &y2);
    int dx = frame->GetX() - parent->GetX(), dy = frame->GetY() - parent->GetY();
    bool center = ping->IsCentered();
    delete ping;
    parent->OnChildPing(frame, x1 + dx, y1 + dy, x2 + dx, y2 + dy, center);
    return;
  }
  delete ping;
}

void VundWindow::DeliverPings() {
  List<VundFrame::Ping*>& list = PingList();
  std::vector<VundFrame::Ping*>& delivering = Delivering();
  for (ListId id = list.begin(), next; id.IsValid(); id = next) {
    next = list.next(id);
    VundFrame::Ping* ping = list[id];
    VundWindow* window = ping->GetFrame()->GetWindow();
    if (window == this) {
      delivering.push_back(ping);
      list.erase(id);
    } else if (window == nullptr) {
      // Its frame left the window; the request has nowhere to go.
      delete ping;
      list.erase(id);
    }
  }
  is_delivering_pings_ = true;
  for (size_t i = 0; i < delivering.size(); i++) {
    VundFrame::Ping* ping = delivering[i];
    if (ping == nullptr) continue;
    delivering[i] = nullptr;
    PropogatePing(ping);
  }
  delivering.clear();
  is_delivering_pings_ = false;
}
