/*
 * Places temporary attachment copies in a folder tree of account, then use, and decides how an
 * attachment can be previewed. A copy's account folder comes from the message key, and removal
 * builds the same folder name from the account id, so the two spellings must stay equal. Writing
 * reports its error to the caller, while removal is best effort. The overloads without a base look
 * up the app's folder and pass it on.
 */
#include "MailStore/core/AttachmentPreview.h"

#include <algorithm>
#include <array>

#include "MIME/AttachmentSafety.h"
#include "Support/Text.h"
#include "Trust/SecureTempFile.h"

namespace corvane::AttachmentPreview {

namespace {

std::string_view useFolder(Use use) {
    switch (use) {
    case Use::preview: return "preview";
    case Use::open: return "open";
    case Use::drag: return "drag";
    }
    return "open";
}

}  // namespace

std::string accountFolderName(std::string_view messageKey) {
    while (messageKey.starts_with('/')) messageKey.remove_prefix(1);
    const auto slash = messageKey.find('/');
    // Without a second slash, find gives npos and the whole key is tried as an id. The parsed id
    // is spelled out again instead of using the key's own text, so a key in lower case leads to
    // the folder that removeTemporaryFiles deletes.
    if (const auto id = Uuid::parse(messageKey.substr(0, slash))) return id->string();
    return "Other";
}

std::expected<std::filesystem::path, std::error_code> temporaryCopy(const MailAttachment& attachment,
                                                                    std::string_view messageKey, Use use,
                                                                    const std::filesystem::path& base) {
    auto root = base / accountFolderName(messageKey) / useFolder(use);
    // The random level goes below "drag", so removing the account's folder takes every drag's
    // folder with it.
    if (use == Use::drag) root /= Uuid::random().string();
    return AttachmentSafety::writeForOpening(attachment.data, attachment.filename, messageKey, attachment.id, root);
}

std::expected<std::filesystem::path, std::error_code> temporaryCopy(const MailAttachment& attachment,
                                                                    std::string_view messageKey, Use use) {
    const auto base = SecureTempFile::attachmentsDirectory();
    if (!base) return std::unexpected(base.error());
    return temporaryCopy(attachment, messageKey, use, *base);
}

void removeTemporaryFiles(const Uuid& account, const std::filesystem::path& base) {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, and a folder that was never made
    // counts as nothing removed.
    std::filesystem::remove_all(base / account.string(), ignored);
}

void removeTemporaryFiles(const Uuid& account) {
    if (const auto base = SecureTempFile::attachmentsDirectory()) removeTemporaryFiles(account, *base);
}

Kind kindOf(const MailAttachment& attachment) {
    const std::string extension = AttachmentSafety::fileExtension(attachment.filename);
    // Lowercased so that a type such as "Application/PDF" still matches the comparisons below.
    const std::string type = text::lowercased(attachment.mimeType);
    // Active content never renders here, whatever it is called.
    if (AttachmentSafety::isExecutableOrScript(attachment.filename, attachment.mimeType)) return Kind::other;
    constexpr std::array<std::string_view, 7> images{"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic"};
    constexpr std::array<std::string_view, 10> texts{"txt", "text", "md", "csv", "log", "json", "ini", "conf", "tsv", "diff"};
    if (std::ranges::find(images, extension) != images.end()) return Kind::image;
    if (extension == "pdf") return Kind::pdf;
    if (std::ranges::find(texts, extension) != texts.end()) return Kind::text;
    // The declared type counts only when the name has no extension: "scan" sent as application/pdf
    // previews as a PDF, while "scan.dat" with the same type is other.
    if (extension.empty()) {
        if (type == "image/png" || type == "image/jpeg" || type == "image/gif" || type == "image/webp") return Kind::image;
        if (type == "application/pdf") return Kind::pdf;
        // A prefix test, so "text/plain; charset=utf-8" matches too.
        if (type.starts_with("text/plain")) return Kind::text;
    }
    return Kind::other;
}

}  // namespace corvane::AttachmentPreview
