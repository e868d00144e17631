// Walks the table of places that load an address and puts a remote image into each, as a message
// would: the sanitiser and the shield together must take out, or count as a tracker, every one of
// them that loads.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "MIME/HTMLSanitizer.h"
#include "MIME/ParsedMessage.h"
#include "MIME/URLPlace.h"
#include "Trust/PrivacyShield.h"

namespace corvane {
namespace {

using Form = URLPlace::Form;
using Handling = URLPlace::Handling;
using Markup = URLPlace::Markup;
using Box = URLPlace::Box;

// A pixel from a host no list knows, so that only its size gives it away, and an image from a
// tracking service, shown at full size.
constexpr std::string_view kWalkPixel = "http://t.example/p.gif";
constexpr std::string_view kWalkTracker = "https://mailtrack.io/x.png";

std::string placeText(const URLPlace& place) {
    static constexpr std::string_view markups[] = {"html", "svg", "mathml", "css"};
    return std::string(markups[static_cast<int>(place.markup)]) + " <" + std::string(place.element) + "> " +
           std::string(place.name);
}

// The value of the place holding the address.
std::string placeValue(const URLPlace& place, std::string_view url) {
    const std::string address(url);
    switch (place.form) {
        case Form::srcset: return address + " 1x";
        case Form::refresh: return "0;url=" + address;
        case Form::markup: return "<img src='" + address + "' width=1 height=1>";
        case Form::css: return "background:url(" + address + ")";
        default: return address;
    }
}

// CSS declarations that load the address through one CSS function or rule.
std::string placeCSS(const URLPlace& place, std::string_view url) {
    const std::string address(url);
    switch (place.form) {
        case Form::cssURL: return "background-image:url(" + address + ")";
        case Form::cssImageSet: return "background-image:" + std::string(place.name) + "('" + address + "' 1x)";
        default: return {};
    }
}

// The markup that loads the address from the place; `small` sizes its box at one pixel (or hides
// it), else it shows at full size.
std::vector<std::string> placeMarkup(const URLPlace& place, std::string_view url, bool small) {
    const std::string size = small ? " width=\"1\" height=\"1\"" : " width=\"300\" height=\"200\"";
    const std::string declaredSize = small ? "width:1px;height:1px;" : "width:300px;height:200px;";
    if (place.markup == Markup::css) {
        if (place.form == Form::cssImport)
            return {"<style>@import \"" + std::string(url) + "\";</style>",
                    "<style>@import url(" + std::string(url) + ") screen;\np{color:red}</style>"};
        const std::string loading = placeCSS(place, url);
        return {"<div style=\"" + declaredSize + loading + "\">x</div>",
                "<style>.p{" + declaredSize + loading + "}</style><div class=\"p\">x</div>"};
    }
    if (place.element == "style" && place.name.empty()) {
        const std::string sheet = ".p{" + declaredSize + "background:url(" + std::string(url) + ")}";
        if (place.markup == Markup::svg) return {"<svg><style>" + sheet + "</style></svg>"};
        return {"<style>" + sheet + "</style><div class=\"p\">x</div>"};
    }
    const std::string element = place.element == "*" ? (place.markup == Markup::mathml ? "mi" : place.markup == Markup::svg ? "rect" : "div")
                                                     : std::string(place.element);
    std::string tag = "<" + element;
    if (place.condition == URLPlace::Condition::typeImage) tag += " type=\"image\"";
    if (place.name == "style") {
        tag += " style=\"" + declaredSize + placeValue(place, url) + "\"";
    } else if (place.form == Form::css) {
        tag += " " + std::string(place.name) + "=\"url(" + std::string(url) + "#p)\"";
    } else {
        tag += " " + std::string(place.name) + "=\"" + placeValue(place, url) + "\"";
    }
    // An audio element without controls shows nothing at all; with them, a player.
    if (element == "audio")
        tag += small ? "" : " controls";
    else if (place.box == Box::own || place.markup != Markup::html)
        tag += size;
    tag += ">";
    if (place.markup == Markup::svg) return {"<svg>" + tag + "</" + element + "></svg>"};
    if (place.markup == Markup::mathml) return {"<math>" + tag + "</" + element + "></math>"};
    if (place.box == Box::pictureImage) return {"<picture>" + tag + "<img" + size + " alt=\"\"></picture>"};
    if (place.box == Box::mediaElement)
        return {"<video" + size + (small ? "" : " controls") + ">" + tag + "</video>"};
    return {tag + "x</" + element + ">"};
}

bool namesHostOf(const std::string& html, std::string_view url) {
    // The host is enough: no other part of the markup names it.
    const std::string_view host = url.substr(url.find("//") + 2, url.find('/', url.find("//") + 2) - url.find("//") - 2);
    return html.find(host) != std::string::npos;
}

PrivacyShield::Result protectedBody(const std::string& html) {
    ParsedMessage message;
    message.htmlBody = html;
    auto result = PrivacyShield::protect(message, {});
    return result ? std::move(*result) : PrivacyShield::Result{};
}

TEST(URLPlaces, EveryPlaceThatLoadsLosesItsRemoteImageOrCountsIt) {
    std::size_t walked = 0;
    for (const URLPlace& place : URLPlace::all()) {
        SCOPED_TRACE(placeText(place));
        switch (place.handling) {
            case Handling::shieldJudges:
                // A pixel anywhere, and a known tracker's image at full size.
                for (const auto& [url, small] : {std::pair{kWalkPixel, true}, std::pair{kWalkTracker, false}}) {
                    for (const std::string& html : placeMarkup(place, url, small)) {
                        const auto result = protectedBody(html);
                        EXPECT_FALSE(result.report.trackers.empty()) << html << "\n-> " << result.html;
                        // Nothing left loads it: the address is gone, or for a picture's source,
                        // the img that would show it.
                        const bool loads = namesHostOf(result.html, url) &&
                                           (place.box != Box::pictureImage || result.html.find("<img") != std::string::npos);
                        EXPECT_FALSE(loads) << html << "\n-> " << result.html;
                        ++walked;
                    }
                }
                break;
            case Handling::sanitizerRemovesElement:
            case Handling::sanitizerRemovesAttribute:
            case Handling::sanitizerRemovesRule:
                for (const auto& [url, small] : {std::pair{kWalkPixel, true}, std::pair{kWalkTracker, false}}) {
                    for (const std::string& html : placeMarkup(place, url, small)) {
                        const std::string sanitized = HTMLSanitizer::sanitize(html);
                        EXPECT_FALSE(namesHostOf(sanitized, url)) << html << "\n-> " << sanitized;
                        ++walked;
                    }
                }
                break;
            case Handling::followedOnActivation: {
                // Nothing loads before a click; what a click would run is taken out.
                const std::string element(place.element);
                const std::string html =
                    "<" + element + " " + std::string(place.name) + "=\"java&#x09;script:alert(1)\">x</" + element + ">";
                const std::string sanitized = HTMLSanitizer::sanitize(html);
                EXPECT_NE(sanitized.find(" " + std::string(place.name) + "=\"#\""), std::string::npos)
                    << html << "\n-> " << sanitized;
                ++walked;
                break;
            }
        }
    }
    EXPECT_GE(walked, URLPlace::all().size());
}

// What stays: an image shown at full size from a host no list knows, in every place that shows
// images, is neither counted nor touched.
TEST(URLPlaces, FullSizeImagesFromOrdinaryHostsStay) {
    for (const URLPlace& place : URLPlace::all()) {
        if (place.handling != Handling::shieldJudges) continue;
        SCOPED_TRACE(placeText(place));
        for (const std::string& html : placeMarkup(place, "https://cdn.example.com/a.png", false)) {
            const auto result = protectedBody(html);
            EXPECT_TRUE(result.report.trackers.empty()) << html << "\n-> " << result.html;
            EXPECT_NE(result.html.find("cdn.example.com"), std::string::npos) << html << "\n-> " << result.html;
        }
    }
}

}  // namespace
}  // namespace corvane
