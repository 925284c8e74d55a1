#pragma once
// The one answer of every exported function whose work is not built yet,
// so that hosts link against the whole interface from the start.

#include <cstddef>
#include <cstdint>

#include "abi/handle.h"

namespace abi {

// Status 1 with {"errors":[{"code":"unsupported_command","message":"<function>
// is not built yet"}],"ok":false}.
Answer not_built_answer(const char* function);
// The frame of a per-document function (NULL and poisoned handles first),
// then that answer.
std::int32_t not_built(QmZudadavaHandle* handle, const char* function, std::uint8_t** out, std::size_t* out_len);
// The same answer for a function without a handle.
std::int32_t not_built_free(const char* function, std::uint8_t** out, std::size_t* out_len);
// {"error":"<function> is not built yet","ok":false} as a C string.
char* not_built_cstring(const char* function);

}  // namespace abi
