/*
 * Parses a raw message with GMime and decodes its leaf parts in memory, returning a total that
 * depends on the headers read and the bytes decoded. gmimeInit has to run before the first
 * gmimeParseAll. The parse walks the MIME tree with decodeLeaf, which adds to a Totals passed
 * through the user data pointer.
 */
#include "gmime_reference.h"

#include <gmime/gmime.h>

namespace bench {
namespace {

struct Totals {
    std::size_t bytes = 0;
};

void decodeLeaf(GMimeObject* /*parent*/, GMimeObject* part, gpointer data) {
    auto* totals = static_cast<Totals*>(data);
    // The walk also visits multipart containers, which hold no content of their own.
    if (!GMIME_IS_PART(part)) return;
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (!content) return;
    GMimeStream* out = g_mime_stream_mem_new();
    GMimeStream* filtered = out;
    GMimeContentType* type = g_mime_object_get_content_type(part);
    const char* charset = g_mime_content_type_get_parameter(type, "charset");
    if (g_mime_content_type_is_type(type, "text", "*") && charset) {
        filtered = g_mime_stream_filter_new(out);
        GMimeFilter* conv = g_mime_filter_charset_new(charset, "UTF-8");
        // With a charset iconv doesn't know, conv is null and the text passes through unconverted,
        // still counted.
        if (conv) {
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered), conv);
            g_object_unref(conv);
        }
    }
    g_mime_data_wrapper_write_to_stream(content, filtered);
    // Pushes out what the filter still holds; without it the length read next could fall short.
    g_mime_stream_flush(filtered);
    totals->bytes += g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out))->len;
    if (filtered != out) g_object_unref(filtered);
    g_object_unref(out);
}

}  // namespace

void gmimeInit() { g_mime_init(); }

std::size_t gmimeParseAll(std::string_view raw) {
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    Totals totals;
    if (message) {
        // Headers are part of the work on both sides: read the ones a mail reader shows.
        const char* subject = g_mime_message_get_subject(message);
        totals.bytes += subject ? std::string_view(subject).size() : 0;
        InternetAddressList* from = g_mime_message_get_from(message);
        // Adds the number of addresses, not bytes: a 5-byte subject, one sender and 10 decoded
        // bytes give 16.
        totals.bytes += static_cast<std::size_t>(internet_address_list_length(from));
        g_mime_message_foreach(message, decodeLeaf, &totals);
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return totals.bytes;
}

}  // namespace bench
