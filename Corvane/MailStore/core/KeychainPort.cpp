#include "MailStore/core/KeychainPort.h"

#include "Support/LinuxWording.h"

namespace corvane {

std::string KeychainPort::readFailureText(const Failed& failed) {
    // The keyring's answers that mean the user or the system refused access.
    const bool denied = failed.status == -25293 || failed.status == -128 || failed.status == -25308;
    return LinuxWording::localized(denied ? std::string("Keychain access was denied.") : failed.description);
}

}  // namespace corvane
