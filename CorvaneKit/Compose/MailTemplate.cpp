/*
 * Supplies the starting templates, lists a template's blanks through TemplateEngine, and gives
 * templates their JSON form and hash.
 */
#include "Compose/MailTemplate.h"

#include "Compose/TemplateEngine.h"
#include "Support/HashCombine.h"

namespace corvane {

const std::vector<MailTemplate>& MailTemplate::builtIns() {
    // Built on the first call and shared by reference afterwards. The ids are fixed literals, so
    // an entry compares equal from one run to the next; parse's result is dereferenced unchecked,
    // so a new entry needs a well-formed id.
    static const std::vector<MailTemplate> list{
        {*Uuid::parse("5E1F0000-0000-4000-8000-000000000001"), "Quick thanks", "",
         "Hi {{first_name}},\n\nThanks so much \u2014 really appreciate it.\n\nBest,\n{{my_first_name}}"},
        {*Uuid::parse("5E1F0000-0000-4000-8000-000000000002"), "Meeting follow-up", "Follow-up: {{topic}}",
         "Hi {{first_name}},\n\nThanks for your time on {{date}}. As discussed:\n\n\u2022 {{next_step}}\n\n"
         "I'll check back by {{deadline}}.\n\nBest,\n{{my_first_name}}"},
        {*Uuid::parse("5E1F0000-0000-4000-8000-000000000003"), "Polite decline", "",
         "Hi {{first_name}},\n\nThank you for thinking of me. I'm not able to take this on right now, but I "
         "hope it "
         "goes well.\n\nAll the best,\n{{my_first_name}}"},
    };
    return list;
}

std::vector<std::string> MailTemplate::variables() const {
    // Subject goes first so its blanks lead the list. The newline keeps the two texts apart: a
    // subject ending in "{" and a body starting "{x}}" would otherwise join into "{{x}}".
    return TemplateEngine::variables(subject + "\n" + body);
}

void JsonCodec<MailTemplate>::write(const JsonWriter& out, const MailTemplate& value) {
    out.object()
        .set("id", value.id)
        .set("name", value.name)
        .set("subject", value.subject)
        .set("body", value.body);
}

JsonResult<MailTemplate> JsonCodec<MailTemplate>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MailTemplate value;
    o.required("id", value.id)
        .required("name", value.name)
        .required("subject", value.subject)
        .required("body", value.body);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::MailTemplate>::operator()(const corvane::MailTemplate& value) const noexcept {
    // Covers the same four fields that the defaulted operator== compares, so equal templates hash
    // alike. A field left out of equality must stay out of here too.
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    const std::hash<std::string> text;
    corvane::hashCombine(seed, text(value.name));
    corvane::hashCombine(seed, text(value.subject));
    corvane::hashCombine(seed, text(value.body));
    return seed;
}
