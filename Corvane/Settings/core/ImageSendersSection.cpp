/*
 * Both functions pass the stored strings through a temporary VIPList, so the rows shown and the
 * list written back share one normalisation and order.
 */
#include "Settings/core/ImageSendersSection.h"

#include "MessageList/VIPList.h"

namespace corvane {

std::vector<ImageSendersSection::Row> ImageSendersSection::rows(const std::vector<std::string>& stored) {
    std::vector<Row> list;
    for (const auto& address : VIPList(stored).sortedEmails())
        list.push_back(
            {address, "Stop loading images from " + address + " automatically", "Remove " + address});
    return list;
}

// Returns the new list and saves nothing, so the caller has to store the result.
std::vector<std::string> ImageSendersSection::removing(const std::vector<std::string>& stored,
                                                       std::string_view address) {
    VIPList senders(stored);
    senders.remove(address);
    return senders.sortedEmails();
}

}  // namespace corvane
