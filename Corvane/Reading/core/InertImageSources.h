#pragma once
// A page shown without remote content loads nothing but data: URLs anyway, but every image it
// still names costs the web engine a refused request and a console report: a newsletter's few
// hundred images made up a large part of its open time. So the page is served without those
// sources: what it may load is unchanged, the engine just never asks.
#include <string>
#include <string_view>

namespace corvane {

struct InertImageSources {
    // The HTML with every src, srcset, background and poster attribute whose value is not a data:
    // URL taken out of its start tags; a tag that doesn't scan cleanly is kept as it stands. An
    // image left without a source that would show nothing (no alt text, no box beyond a pixel)
    // gets an empty data: picture, which lays out as the engine's empty stand-in and costs less.
    static std::string strip(std::string_view html);
};

}  // namespace corvane
