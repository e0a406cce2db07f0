// A drag that leaves the program's windows under a window manager: the button's release over the
// window manager's frame, away from every window of ours, still ends the drag (no target there: it
// is called off) and the program answers again.

#include <unistd.h>

#include <atomic>

#include "DesktopFixture.h"
#include "user/DragDrop.h"
#include "user/Input.h"

namespace {

class TDragOutSource : public TInterfacedObject, public IDropSource {
  TAVREN_CLASS(TDragOutSource, TInterfacedObject)
 public:
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return keyState & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

TAVREN_CLASS_IMPL(TDragOutSource)

// What the form's press started, for the script's thread to read.
struct TDragOutWatch : TObject {
  HWND window = nullptr;
  std::atomic<bool> dragging{false};
  std::atomic<bool> ended{false};
  std::atomic<HRESULT> result{S_OK};
  std::atomic<DWORD> effect{DROPEFFECT_MOVE};
  void MouseDown(TObject*, TMouseButton, TShiftState, Integer x, Integer y) {
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    if (!DragDetect(window, screen)) return;
    dragging = true;
    const USHORT noItems = 0;
    auto data = TInterfacePtr<IDataObject>::Attach(
        CreateShellIdListData(reinterpret_cast<LPCITEMIDLIST>(&noItems), 0, nullptr));
    TInterfacePtr<IDropSource> source(new TDragOutSource);
    DWORD dropped = DROPEFFECT_NONE;
    result = DoDragDrop(data.Get(), source.Get(), DROPEFFECT_MOVE | DROPEFFECT_COPY, &dropped);
    effect = dropped;
    ended = true;
  }
};

}  // namespace

// The drag detection lets the pointer go once the drag starts; the release then comes to the
// frame under the pointer, not to us.
TEST_F(WindowManagerTest, ADragReleasedOverTheFrameEndsCalledOff) {
  TForm* form = ShowForm("Dragged out", Bounds(200, 200, 400, 240));
  TDragOutWatch watch;
  form->SetOnMouseDown(MakeEvent<&TDragOutWatch::MouseDown>(&watch));
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  watch.window = form->GetHandle();
  const RECT client = X().Geometry(window);
  const POINT from{client.Left + 250, client.Top + 120};
  // On the caption of the frame, above the window's own area.
  const POINT to{client.Left + 150, client.Top - 8};
  bool escaped = false;
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo(from);
        x.Button(1, true);
        for (int step = 1; step <= 8; ++step) {
          usleep(30000);
          x.MoveTo({from.X + (to.X - from.X) * step / 8, from.Y + (to.Y - from.Y) * step / 8});
        }
        EXPECT_TRUE(x.WaitFor([&] { return watch.dragging.load(); })) << "the drag did not start";
        usleep(100000);
        x.Button(1, false);
        if (!x.WaitFor([&] { return watch.ended.load(); }, 15000)) {
          // The program waits for a release it never gets: Escape ends the drag, and the test.
          escaped = true;
          x.Key("Escape");
        }
      },
      [&] { return watch.ended.load(); }));
  EXPECT_FALSE(escaped) << "the drag went on after the button's release over the frame";
  EXPECT_EQ(watch.result.load(), DRAGDROP_S_CANCEL);
  EXPECT_EQ(watch.effect.load(), static_cast<DWORD>(DROPEFFECT_NONE));
  // The button is up for the program too: the next press is a press of its own.
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}
