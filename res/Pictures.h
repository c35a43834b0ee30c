#pragma once
// The pictures of the resources: XPM images compiled in, by resource id
// (res/Resource.h).

#include <cstddef>
#include <map>
#include <vector>

#include "platform/Types.h"
#include "res/Resource.h"

namespace res {

// Every picture, by id, each id's largest first.
const std::multimap<UINT, const char* const*>& PictureTable();

// The XPM images stored under an id, largest first; empty for an unknown id.
std::vector<const char* const*> FindPictures(UINT id);

// A large picture: the bytes of its PNG file.
struct EncodedPicture {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};
const std::vector<EncodedPicture>& EncodedPictureTable();

}  // namespace res
