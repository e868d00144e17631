#pragma once
// The percent-encoding of the app's links: which characters stay as they are, and the last step
// that makes a link's text a URL.
#include <string>
#include <string_view>

namespace corvane::LinkEncoding {

// Letters, marks and numbers of any script and the characters of `alsoKept` stay; every other
// scalar becomes its UTF-8 bytes as "%XX" (upper-case hex). Ill-formed bytes are encoded one by
// one, so the result never holds a control character or a broken sequence.
std::string encoded(std::string_view text, std::string_view alsoKept);

// Every byte beyond ASCII as "%XX": what a URL cannot hold as it stands.
std::string encodingNonASCII(std::string_view text);

// Every CR LF made LF, then every LF made CR LF (a lone CR stays).
std::string crlfLineBreaks(std::string_view text);
// Every CR LF made LF, then every remaining CR made LF.
std::string lfLineBreaks(std::string_view text);

}  // namespace corvane::LinkEncoding
