/*
 * Declares the TWAIN data source manager's entry point as a function pointer type, together with
 * the packed structures passed through it and the codes for groups, data types, messages, return
 * codes, capabilities, containers and item types. It holds only declarations, so every layout must
 * match the manager's byte for byte.
 */
#pragma once

// The part of the TWAIN protocol (version 2, published by the TWAIN Working Group) that the scanner
// layer uses: the data source manager's entry point and the structures and codes it exchanges.
// Structures are packed to two bytes on Windows, as the protocol defines them.

#include <cstdint>
#include <windows.h>

namespace twain {

using Str32 = char[34];

#pragma pack(push, 2)
struct Version {
    std::uint16_t majorNum;
    std::uint16_t minorNum;
    std::uint16_t language;
    std::uint16_t country;
    Str32 info;
};

struct Identity {
    std::uint32_t id;
    Version version;
    std::uint16_t protocolMajor;
    std::uint16_t protocolMinor;
    std::uint32_t supportedGroups;
    Str32 manufacturer;
    Str32 productFamily;
    Str32 productName;
};

// A fixed-point number: a signed whole part and an unsigned fraction counted in 65536ths.
struct Fix32 {
    std::int16_t whole;
    std::uint16_t frac;
};

struct Capability {
    std::uint16_t cap;
    std::uint16_t conType;
    // A global memory handle to the container that conType names, such as OneValue or Enumeration.
    HGLOBAL container;
};

struct OneValue {
    std::uint16_t itemType;
    // Under pack(2) the 32-bit item starts directly after the 16-bit itemType, at offset 2.
    std::uint32_t item;
};

struct Enumeration {
    std::uint16_t itemType;
    std::uint32_t numItems;
    std::uint32_t currentIndex;
    std::uint32_t defaultIndex;
    // Declared with one byte, but numItems items of itemType follow from here in the same memory
    // block.
    std::uint8_t itemList[1];
};

struct UserInterface {
    std::uint16_t showUi;
    std::uint16_t modalUi;
    HWND parent;
};

struct Event {
    void* event;
    std::uint16_t message;
};

struct PendingTransfers {
    std::uint16_t count;
    std::uint32_t endOfJob;
};
#pragma pack(pop)

using Entry = std::uint16_t(WINAPI*)(Identity* origin, Identity* destination, std::uint32_t group,
                                     std::uint16_t data, std::uint16_t message, void* payload);

enum : std::uint32_t { DgControl = 0x0001, DgImage = 0x0002 };
enum : std::uint16_t {
    DatCapability = 0x0001,
    DatEvent = 0x0002,
    DatIdentity = 0x0003,
    DatParent = 0x0004,
    DatPendingTransfers = 0x0005,
    DatUserInterface = 0x0009,
    DatImageNativeTransfer = 0x0104,
};
enum : std::uint16_t {
    MsgGet = 0x0001,
    MsgGetFirst = 0x0004,
    MsgGetNext = 0x0005,
    MsgSet = 0x0006,
    MsgReset = 0x0007,
    MsgTransferReady = 0x0101,
    MsgCloseRequest = 0x0102,
    MsgOpenManager = 0x0301,
    MsgCloseManager = 0x0302,
    MsgOpenSource = 0x0401,
    MsgCloseSource = 0x0402,
    MsgDisableSource = 0x0501,
    MsgEnableSource = 0x0502,
    MsgProcessEvent = 0x0601,
    MsgEndTransfer = 0x0701,
};
enum : std::uint16_t {
    RcSuccess = 0,
    RcFailure = 1,
    RcCancel = 3,
    RcSourceEvent = 4,
    RcTransferDone = 6,
    RcEndOfList = 7,
};
enum : std::uint16_t {
    CapXResolution = 0x1118,
    CapYResolution = 0x1119,
    CapAutomaticBorderDetection = 0x1150,
    CapAutomaticDeskew = 0x1151,
};
// The values that conType in Capability takes.
enum : std::uint16_t { ConArray = 3, ConEnumeration = 4, ConOneValue = 5 };
// The values that itemType in OneValue and Enumeration takes.
enum : std::uint16_t { TypeBool = 6, TypeFix32 = 7 };

} // namespace twain
