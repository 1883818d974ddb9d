#include "emblem.h"

#include <array>
#include <cstddef>

#include "chart/layout.h"

namespace numchart::make_template {

void DrawEmblem(Picture& picture) {
  constexpr int kCx = layout::kEmblemCentre.x;
  constexpr int kCy = layout::kEmblemCentre.y;
  constexpr int kRadius = layout::kEmblemRadius;

  // Outline: the midpoint circle.
  std::array<std::array<bool, 2 * kRadius + 1>, 2 * kRadius + 1> ring{};
  auto plot8 = [&ring](int a, int b) {
    for (int sa : {-1, 1}) {
      for (int sb : {-1, 1}) {
        ring[static_cast<std::size_t>(kRadius + sb * b)]
            [static_cast<std::size_t>(kRadius + sa * a)] = true;
        ring[static_cast<std::size_t>(kRadius + sa * a)]
            [static_cast<std::size_t>(kRadius + sb * b)] = true;
      }
    }
  };
  int a = kRadius;
  int b = 0;
  int err = 1 - kRadius;
  while (a >= b) {
    plot8(a, b);
    ++b;
    if (err < 0) {
      err += 2 * b + 1;
    } else {
      --a;
      err += 2 * (b - a) + 1;
    }
  }

  // Inside the ring, the halves: in doubled coordinates the heads are discs
  // of radius 7.5 centred 7.5 left and right of the centre. The black half is
  // the lower half with the left head added and the right head taken away,
  // so each pixel and its mirror through the centre differ in colour.
  for (int row = 0; row <= 2 * kRadius; ++row) {
    const auto& line = ring[static_cast<std::size_t>(row)];
    int first = -1;
    int last = -1;
    for (int col = 0; col <= 2 * kRadius; ++col) {
      if (line[static_cast<std::size_t>(col)]) {
        if (first < 0) first = col;
        last = col;
      }
    }
    for (int col = first; col <= last; ++col) {
      const int dx = col - kRadius;
      const int dy = row - kRadius;
      std::uint8_t colour = kWhite;
      if (line[static_cast<std::size_t>(col)]) {
        colour = kBlack;
      } else {
        const int l = 2 * dx + kRadius;
        const int r = 2 * dx - kRadius;
        const bool left_head = l * l + 4 * dy * dy <= kRadius * kRadius;
        const bool right_head = r * r + 4 * dy * dy <= kRadius * kRadius;
        if ((dy > 0 || left_head) && !right_head) colour = kBlack;
      }
      picture.Set(kCx + dx, kCy + dy, colour);
    }
  }

  // Where the left head touches the outline, the white sliver between them
  // thins out to single pixels walled in by black; those read as specks and
  // are filled.
  for (int y = kCy - kRadius + 1; y < kCy + kRadius; ++y) {
    for (int x = kCx - kRadius + 1; x < kCx + kRadius; ++x) {
      if (picture.At(x, y) == kWhite && picture.At(x - 1, y) == kBlack &&
          picture.At(x + 1, y) == kBlack && picture.At(x, y - 1) == kBlack &&
          picture.At(x, y + 1) == kBlack) {
        picture.Set(x, y, kBlack);
      }
    }
  }

  // The cross-shaped dots, each of the opposite colour to its head.
  auto cross = [&picture](int x, int y, std::uint8_t colour) {
    picture.Set(x, y, colour);
    picture.Set(x - 1, y, colour);
    picture.Set(x + 1, y, colour);
    picture.Set(x, y - 1, colour);
    picture.Set(x, y + 1, colour);
  };
  constexpr int kHeadOffset = kRadius / 2;  // the heads' centres, on whole pixels
  cross(kCx - kHeadOffset, kCy, kWhite);
  cross(kCx + kHeadOffset, kCy, kBlack);
}

}  // namespace numchart::make_template
