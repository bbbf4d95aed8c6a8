#pragma once
// The library's clipboard formats registered by name, as MIME types. Each carries exactly the
// stream form of what was copied, with no header: "VexorDObject" one entry of a sheet's list,
// "VexorObject" one object of a data sequence.

inline constexpr const char* VX_MIME_DOBJECT = "application/x-vexordobject";
inline constexpr const char* VX_MIME_OBJECT = "application/x-vexorobject";
