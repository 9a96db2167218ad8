#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/net/HttpLoader.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/WallClock.h"

namespace platform {
class PhotoSource;
}

// The avatar photo of the profile and of the introduction flow: takes a photo (a file in the
// local test mode), scales it to 1080 px at most, encodes it as JPEG and uploads it as the
// multipart file "avatar", then loads the new picture the server names. It has no look: it
// reports "upload-progress" {phase}, "upload-error" {title, message}, "upload-completed" {path}
// and "image-loaded" {image}. Every upload ends in "upload-error" or, after its picture has
// loaded, "image-loaded", so an owner's spinner never stays up.
class CameraHandler : public platform::EventDispatcher {
public:
    static constexpr int MAX_SIDE = 1080;
    static constexpr int QUALITY = 80;
    static constexpr const char* FILE_FIELD = "avatar";
    // The prefix of the temporary folder that holds the photo during its upload.
    static constexpr const char* UPLOAD_FOLDER = "easelry-upload";

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // Where an upload goes: the URL, and whether the token travels as the form variable.
    struct Target {
        std::string url;
        bool tokenVariable = false;
    };
    // What an upload answer says: an error with its texts, or the new picture's URL.
    struct Outcome {
        bool error = true;
        std::string title;
        std::string message;
        std::string path;
    };

    CameraHandler();
    ~CameraHandler() override;

    void setUploadPath(std::string urlTemplate) { uploadPath_ = std::move(urlTemplate); }
    const std::string& uploadPath() const { return uploadPath_; }
    // The texts of the failures the server does not describe.
    void setErrorTexts(std::string title, std::string message);

    void browse();
    void loadAvatar(const std::string& url);

    bool busy() const { return encoding_ || loader_ || avatarLoader_ || decoding_; }
    // The folder of the latest upload while it runs.
    const std::optional<std::filesystem::path>& uploadDirectory() const { return directory_; }

    // The size a photo is uploaded at (before the turn).
    static Size scaledSize(int width, int height);
    // Scaled, and turned a quarter clockwise when asked (the iOS build). `original` is the size
    // of the picture the photo was decoded from when the decoder reduced it (zero: the photo's
    // own): the upload has the size scaledSize gives for the original.
    static std::shared_ptr<platform::PixelData> preparePhoto(const platform::PixelData& photo,
                                                             bool turn, Size original);
    static std::shared_ptr<platform::PixelData> preparePhoto(const platform::PixelData& photo,
                                                             bool turn) {
        return preparePhoto(photo, turn, Size{});
    }
    static std::string fileName(const platform::WallTime& local);
    static Target uploadTarget(std::string_view urlTemplate, std::string_view token);
    static Outcome readAnswer(std::string_view body, const std::string& fallbackTitle,
                              const std::string& fallbackMessage);

private:
    struct PhotoJob;
    struct DecodeJob;

    void photoArrived(const platform::Event& event);
    void startEncoding(std::shared_ptr<PhotoJob> job);
    void checkEncoding();
    void upload(const std::vector<std::uint8_t>& jpeg);
    void uploadAnswered(std::string body);
    void uploadFailed();
    void avatarArrived();
    void checkDecoding();
    void fail(const char* reason);
    void removeDirectory();
    void stopListening();
    void stopLoader();
    void stopAvatarLoad();
    void report(const char* type, const char* key, const std::string& value);

    std::string uploadPath_;
    std::string errorTitle_ = "Upload failed";
    std::string errorMessage_ = "Your picture could not be sent. Please try again.";
    std::shared_ptr<platform::PhotoSource> source_;
    std::vector<platform::ListenerId> sourceListeners_;
    std::shared_ptr<PhotoJob> photoJob_;
    std::shared_ptr<DecodeJob> decodeJob_;
    platform::FrameListenerId poll_ = 0;
    bool encoding_ = false;
    bool decoding_ = false;
    std::shared_ptr<platform::HttpLoader> loader_;
    std::shared_ptr<platform::HttpLoader> avatarLoader_;
    std::optional<std::filesystem::path> directory_;
};
