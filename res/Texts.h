#pragma once
// The fixed texts that more than one part of the program shows.

namespace res {

// The save question follows the image's title directly; it begins with an
// ideographic space.
constexpr const char kSaveQuestion[] = "　距離データへの変更を保存しますか？";

}  // namespace res
