#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <string>

namespace platform {

// libjpeg's default error handler ends the process. This one jumps back to the setjmp of the
// call in progress and keeps the message. Code between setjmp and a jump must hold no object
// with a destructor. A premature end of data counts as an error, so a truncated file gives no
// half-grey picture.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // Installs the handler on a compress or decompress object's `err`.
    jpeg_error_mgr* install() {
        jpeg_std_error(&base);
        base.error_exit = &JpegErrorManager::onError;
        base.emit_message = &JpegErrorManager::onMessage;
        base.output_message = &JpegErrorManager::onOutput;
        message[0] = '\0';
        return &base;
    }

    std::string text() const { return message; }

private:
    static void onError(j_common_ptr cinfo) {
        auto* self = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, self->message);
        std::longjmp(self->jump, 1);
    }
    static void onMessage(j_common_ptr cinfo, int level) {
        // Level -1 is a warning about corrupt data; only the premature end is fatal.
        if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onError(cinfo);
        if (level < 0) cinfo->err->num_warnings++;
    }
    static void onOutput(j_common_ptr) {}
};

}  // namespace platform
