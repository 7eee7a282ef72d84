/*
 * Builds and checks Win32 access lists that let in only the user the process runs as. Both public
 * functions first copy that user's SID out of the process token. MakePrivateToCurrentUser writes a
 * protected list with a single full-control entry for that SID. IsPrivateToCurrentUser reads a
 * path's list and accepts it only when each allow entry names that SID.
 */
#include "config/private_acl_win32.h"

#include <aclapi.h>
#include <memory>
#include <vector>
#include <windows.h>

namespace {

// The current user's SID, copied out of the process token.
std::vector<unsigned char> currentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    // The first call only asks for the buffer size and is expected to fail for lack of a buffer; a
    // size of zero leaves the SID empty.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        const auto* bytes = static_cast<const unsigned char*>(user);
        // Copied out because the SID points into buffer, which is freed when the function returns.
        sid.assign(bytes, bytes + GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};

} // namespace

bool MakePrivateToCurrentUser(const std::wstring& path, bool isFolder) {
    std::vector<unsigned char> sid = currentUserSid();
    if (sid.empty()) {
        return false;
    }
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    // With no old list passed to SetEntriesInAclW, this entry becomes the only one in the new
    // list.
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = isFolder ? (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) : NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid.data());
    PACL list = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS) {
        return false;
    }
    // SetEntriesInAclW allocates the list with LocalAlloc, so it is released with LocalFree after
    // it has been applied.
    const std::unique_ptr<void, LocalFreer> owned(list);
    // PROTECTED: the entries of the folder above (Users, Everyone) no longer reach this one.
    return SetNamedSecurityInfoW(const_cast<LPWSTR>(path.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, list, nullptr) == ERROR_SUCCESS;
}

bool IsPrivateToCurrentUser(const std::wstring& path) {
    std::vector<unsigned char> sid = currentUserSid();
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (sid.empty() || GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                             nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const std::unique_ptr<void, LocalFreer> owned(descriptor);
    if (list == nullptr) {
        return false; // no list at all lets everyone in
    }
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) {
            return false;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Deny and audit entries are passed over; only an allow entry for anyone else makes the
        // path count as not private.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (!EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), sid.data())) {
            return false;
        }
    }
    return true;
}
