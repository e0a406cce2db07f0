#pragma once
// Pictures stored turned: a phone records a portrait clip as a landscape picture and says in its
// stream's display matrix how to show it. The engine shows and converts such pictures upright, as
// players do: the decoded frames are turned right after decoding, so that everything after (the
// probe's size, the preview, the crop, the output) sees the picture as it is meant to be seen.

#include "engine/AvHandles.h"
#include "engine/PicturePool.h"
#include "rtl/Types.h"

// What a display matrix asks of the stored picture. The turns are clockwise; Transpose mirrors the
// picture over its main diagonal, AntiTranspose over the other one.
enum class TPictureTurn { None, Clockwise, HalfTurn, Counterclockwise, Transpose, AntiTranspose, FlipX, FlipY };

// The turn the stream's display matrix asks for: quarter and half turns and flips, as the ffmpeg
// program applies them by default; a matrix of another angle is shown as stored.
TPictureTurn TurnOfStream(const AVStream* stream);
// Whether the turn swaps the picture's width and height.
bool TurnSwapsSides(TPictureTurn turn);
// The stream's picture size as shown.
void ShownSize(const AVStream* stream, int& width, int& height);

// `frame` turned into a new frame from `pictures`, with its properties; null when its pixel format
// cannot be turned plane by plane (packed or unevenly subsampled formats, which decoders of
// turned clips do not give), and it is then shown as stored.
AvFramePtr TurnedFrame(const AVFrame* frame, TPictureTurn turn, PicturePool& pictures);
