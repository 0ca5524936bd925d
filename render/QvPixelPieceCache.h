// Small rectangles of pixels that a painter keeps to write back instead of
// drawing them again through the platform's drawing calls (a caption button,
// the title, the icon), each under a key that holds everything its pixels
// were drawn from. Only a few are kept: the least recently used goes first.
// Portable: keys and pixels only.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "classlib/Types.h"
#include "graphics/QvLowLevel.h"

template <class TKey>
class TQvPixelPieceCache {
 public:
  explicit TQvPixelPieceCache(size_t Capacity) : FCapacity(Capacity) {}

  // Writes the piece kept under Key with its top-left corner at (X, Y) of
  // Dest. False, with Dest untouched, when no piece has that key.
  bool Put(const TKey& Key, const TQvSurface& Dest, int32_t X, int32_t Y) {
    auto Found = std::find_if(FPieces.begin(), FPieces.end(), [&](const TPiece& P) { return P.Key == Key; });
    if (Found == FPieces.end()) return false;
    std::rotate(FPieces.begin(), Found, Found + 1);
    TPiece& Piece = FPieces.front();
    const TQvSurface Kept{Piece.Pixels.data(), Piece.Width, Piece.Height};
    QvLowLevel::CopyRect(Kept, Dest, X, Y, TRect{0, 0, Piece.Width, Piece.Height});
    return true;
  }

  // Keeps R of Source under Key in place of what Key held. A rectangle that
  // is empty or reaches outside Source keeps nothing.
  void Keep(const TKey& Key, const TQvSurface& Source, const TRect& R) {
    Drop(Key);
    if (Source.IsEmpty() || R.Left < 0 || R.Top < 0 || R.Right > Source.Width || R.Bottom > Source.Height ||
        R.Left >= R.Right || R.Top >= R.Bottom || FCapacity == 0)
      return;
    if (FPieces.size() == FCapacity) FPieces.pop_back();
    TPiece Piece{Key, R.Right - R.Left, R.Bottom - R.Top, {}};
    Piece.Pixels.resize(static_cast<size_t>(Piece.Width) * static_cast<size_t>(Piece.Height));
    QvLowLevel::CopyRect(Source, TQvSurface{Piece.Pixels.data(), Piece.Width, Piece.Height}, 0, 0, R);
    FPieces.insert(FPieces.begin(), std::move(Piece));
  }

  void Clear() { FPieces.clear(); }
  size_t Count() const { return FPieces.size(); }

 private:
  struct TPiece {
    TKey Key;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<TQvPixel> Pixels;
  };

  void Drop(const TKey& Key) {
    std::erase_if(FPieces, [&](const TPiece& P) { return P.Key == Key; });
  }

  size_t FCapacity;
  std::vector<TPiece> FPieces;  // the most recently used first
};
