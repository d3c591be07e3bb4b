#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/mesh_file.h"
#include "platform/device/picture_file.h"

// Reads picture and mesh files on worker threads while the device's thread uploads what is
// read, so start-up waits for the slowest file rather than for all of them in turn. A file
// is taken as often as it was asked for; what is taken leaves the reader, so its decoded data
// lives only until uploaded. Every call comes from the device's thread; the destructor stops
// and joins the workers.
class ReadAhead {
public:
    enum class Result { NotQueued, Failed, Read };

    explicit ReadAhead(int workers);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Queues the files: ".x" files as meshes, whose subsets' pictures (named in textureFolder as
    // meshTexturePath names them) are then queued too, and the others as pictures. Meshes go
    // first: they take longest.
    void read(const std::vector<std::string>& paths, const std::string& textureFolder);
    // The file's data: waits for a worker that has begun it, reads it here when none has.
    Result takePicture(const std::string& path, PictureData& picture);
    Result takeMesh(const std::string& path, MeshData& mesh);

private:
    enum class State { Queued, Running, Done };
    struct Job {
        std::string path;
        bool isMesh = false;
        State state = State::Queued;
        int wanted = 0;  // takes still to come
        bool ok = false;
        PictureData picture;
        MeshData mesh;
    };

    void queue(const std::string& path, bool isMesh);
    Job* take(const std::string& path, bool isMesh, std::unique_lock<std::mutex>& lock);
    template <typename Data>
    Result takeData(const std::string& path, bool isMesh, Data Job::*data, Data& out);
    void run(Job& job, std::unique_lock<std::mutex>& lock);
    void work();
    void release(Job& job);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::unique_ptr<Job>> jobs_;
    std::deque<Job*> queued_;
    std::string textureFolder_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
