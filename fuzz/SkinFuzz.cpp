// Skin streams: a skin that holds something loads the input; a refused stream raises the skin's
// stream error (or the platform's read or class error) and leaves the skin as it was, while an
// accepted one draws every element in every state and writes a stream that reads back into the
// same. The input also drives a part stream's window over itself, whose reads and seeks must
// stay inside it.

#include <cstdlib>
#include <memory>

#include "FuzzTarget.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/skins/qzSkinInfo.h"
#include "toolkit/skins/qzSkinsCore.h"

namespace {

String SkinBytes(TqzSkin* Skin) {
  TMemoryStream stream;
  Skin->SaveToStream(&stream);
  return String(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
}

// Answers whether the skin took the stream.
bool Load(TqzSkin* Skin, const void* Data, size_t Size) {
  TMemoryStream stream;
  if (Size > 0) stream.WriteBuffer(Data, static_cast<Integer>(Size));
  stream.SetPosition(0);
  try {
    Skin->LoadFromStream(&stream);
  } catch (const EqzSkin&) {
    return false;
  } catch (const EClassNotFound&) {
    return false;
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

// Directly and through an element cache, as skinned windows draw them.
void DrawEveryElement(TqzSkin* Skin) {
  TkvBitmap surface(12, 12);
  HDC dc = surface.GetCanvas()->GetHandle();
  const TRect r{1, 1, 11, 11};
  for (Integer g = 0; g < Skin->GroupCount(); ++g)
    for (Integer e = 0; e < Skin->Groups(g)->ElementCount(); ++e) {
      TqzSkinElement* element = Skin->Groups(g)->Elements(e);
      TqzSkinElementCache cache;
      for (TqzSkinElementState state : {esNormal, esHot, esPressed, esDisabled, esCheckPressed})
        for (Integer index = 0; index < 3; ++index) {
          element->Draw(dc, r, index, state);
          cache.CheckCacheState(element, r, state, index);
          cache.Draw(dc, r);
        }
    }
}

// A window of the input over the input: positions are answered inside it; reads go to the
// input as they are and never give more than was asked.
void CheckPartStream(const uint8_t* data, size_t size) {
  if (size < 4) return;
  TMemoryStream source;
  source.WriteBuffer(data, static_cast<Integer>(size));
  const Int64 start = data[0] % (size + 1);
  const Int64 end = start + data[1] % (size - start + 1);
  TqzSkinPartStream part(&source);
  part.Initialize(&source, start, end);
  const Int64 window = part.GetSize();
  char buffer[64];
  for (size_t i = 2; i + 1 < size && i < 34; i += 2) {
    const auto origin = static_cast<TSeekOrigin>(data[i] % 3);
    const Int64 at = part.Seek(static_cast<int8_t>(data[i + 1]), origin);
    if (at < 0 || at > window) std::abort();
    const Integer asked = data[i + 1] % sizeof(buffer);
    const Integer read = part.Read(buffer, asked);
    if (read < 0 || read > asked) std::abort();
  }
}

}  // namespace

TAVREN_FUZZ_TARGET(Skin) {
  auto skin = std::make_unique<TqzSkin>("Kept", false, nullptr);
  skin->AddColor("Kept", clRed);
  skin->AddGroup("KeptGroup")->AddElement("KeptElement")->SetColor(clGreen);
  const String before = SkinBytes(skin.get());
  if (!Load(skin.get(), data, size)) {
    if (SkinBytes(skin.get()) != before) std::abort();
  } else {
    DrawEveryElement(skin.get());
    const String written = SkinBytes(skin.get());
    TqzSkin again("Again", false, nullptr);
    if (!Load(&again, written.data(), written.size()) || SkinBytes(&again) != written) std::abort();
    TqzSkinInfo info(skin.release());  // painters take the skin over, as the look-and-feel does
  }
  CheckPartStream(data, size);
}
