#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MIME/AddressList.h"

using namespace corvane;

namespace {

MailAddress rawAddress(std::optional<std::string> name, std::string email) {
    MailAddress a;
    a.name = std::move(name);
    a.email = std::move(email);
    return a;
}

const std::vector<MailAddress>& someAddresses() {
    static const std::vector<MailAddress> addresses = {
        rawAddress(std::nullopt, "a@x.test"),
        rawAddress("", "b@x.test"),
        rawAddress("Jürgen", "j@x.test"),
        rawAddress(std::string(300, 'n'), std::string(200, 'e') + "@x.test"),
    };
    return addresses;
}

}  // namespace

// The list gives back what went in, however it was built: absent and empty names, UTF-8, texts
// longer than one length byte counts; by index, by iteration and as a vector.
TEST(AddressList, KeepsTheAddressesAsGiven) {
    const std::vector<MailAddress>& addresses = someAddresses();
    AddressList::Builder builder;
    AddressList appended;
    AddressList pushed;
    for (const MailAddress& address : addresses) {
        const auto name = address.name ? std::optional<std::string_view>(*address.name) : std::nullopt;
        builder.append(name, address.email);
        appended.append(name, address.email);
        pushed.push_back(address);
    }
    const AddressList lists[] = {AddressList(addresses),
                                 builder.build(),
                                 appended,
                                 pushed,
                                 {addresses[0], addresses[1], addresses[2], addresses[3]}};
    for (const AddressList& list : lists) {
        EXPECT_EQ(list.size(), 4u);
        EXPECT_EQ(list, addresses);
        EXPECT_EQ(list, lists[0]);
        EXPECT_EQ(list.addresses(), addresses);
        EXPECT_EQ(std::vector<MailAddress>(list), addresses);
        EXPECT_EQ(std::vector<MailAddress>(list.begin(), list.end()), addresses);
        EXPECT_EQ(list.front(), addresses[0]);
        EXPECT_EQ(list[3], addresses[3]);
        EXPECT_EQ(std::hash<AddressList>{}(list), std::hash<AddressList>{}(lists[0]));
        EXPECT_THROW((void)list.at(4), std::out_of_range);
    }

    const std::vector<MailAddress> fewer(addresses.begin(), addresses.end() - 1);
    EXPECT_NE(lists[0], fewer);
    EXPECT_NE(AddressList(fewer), lists[0]);
    // An absent name and an empty one are different addresses.
    EXPECT_NE(AddressList({rawAddress(std::nullopt, "a@x.test")}), AddressList({rawAddress("", "a@x.test")}));
    EXPECT_TRUE(AddressList().empty());
    EXPECT_EQ(AddressList(), std::vector<MailAddress>{});
    EXPECT_TRUE(AddressList::Builder().build().empty());
    AddressList cleared = lists[0];
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(lists[0].size(), 4u);  // copies hold bytes of their own
}

// Written and read as the array of addresses a std::vector<MailAddress> makes.
TEST(AddressList, JsonAsAnArrayOfAddresses) {
    const AddressList list(someAddresses());
    EXPECT_EQ(encodeJson(list).value(), encodeJson(someAddresses()).value());
    EXPECT_EQ(decodeJson<AddressList>(encodeJson(someAddresses()).value()).value(), list);
    EXPECT_EQ(encodeJson(AddressList()).value(), "[]");
    EXPECT_FALSE(decodeJson<AddressList>(R"([{"name":"x"}])").has_value());
}
