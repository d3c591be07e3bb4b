/*
 * Runs a queue of file reads shared by worker threads and the thread that wants the data. A
 * request becomes a job in a map keyed by path, plus a pointer in a queue; whichever thread takes
 * it off the queue, a worker or the one asking for the data, reads the file with the mutex
 * released and marks it done. One mutex guards the map, the queue and the job states. One
 * condition variable signals both new work and finished jobs, so each waiter rechecks its own
 * condition.
 */
#include "platform/device/read_ahead.h"

#include "platform/device/mesh_model.h"

namespace {

bool isMeshFile(const std::string& path) {
    // The test is case-sensitive and wants a name before the suffix: "a.x" is a mesh, while "a.X"
    // and a bare ".x" count as pictures.
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".x") == 0;
}

}  // namespace

ReadAhead::ReadAhead(int workers) {
    for (int i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // A worker in the middle of a file finishes it before it sees the flag; jobs still queued are
    // dropped unread.
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void ReadAhead::read(const std::vector<std::string>& paths, const std::string& textureFolder) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        textureFolder_ = textureFolder;
        for (const bool meshes : {true, false}) {
            for (const std::string& path : paths) {
                if (isMeshFile(path) == meshes) {
                    queue(path, meshes);
                }
            }
        }
    }
    changed_.notify_all();
}

// Called with the lock held.
void ReadAhead::queue(const std::string& path, bool isMesh) {
    // A path already known only has its count raised, and the type from its first request stands.
    // Jobs sit behind pointers, so those held in the queue stay valid while the map grows.
    std::unique_ptr<Job>& job = jobs_[path];
    if (!job) {
        job = std::make_unique<Job>();
        job->path = path;
        job->isMesh = isMesh;
        queued_.push_back(job.get());
    }
    ++job->wanted;
}

// Reads the job's file without the lock; a mesh queues the pictures its subsets name before it
// is marked done, so taking the mesh always finds them queued.
void ReadAhead::run(Job& job, std::unique_lock<std::mutex>& lock) {
    job.state = State::Running;
    lock.unlock();
    job.ok = job.isMesh ? readMeshFile(job.path, job.mesh) : readPictureFile(job.path, job.picture);
    lock.lock();
    if (job.isMesh) {
        for (const MeshSubset& subset : job.mesh.subsets) {
            if (!subset.textureFile.empty()) {
                // Each take of the mesh accounts for one picture take per subset: a mesh wanted
                // twice, with two subsets naming the same picture, adds 4 to that picture's count.
                for (int i = 0; i < job.wanted; ++i) {
                    queue(meshTexturePath(textureFolder_, subset.textureFile), false);
                }
            }
        }
    }
    job.state = State::Done;
    changed_.notify_all();
}

void ReadAhead::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) {
            return;
        }
        Job* job = queued_.front();
        queued_.pop_front();
        run(*job, lock);
    }
}

ReadAhead::Job* ReadAhead::take(const std::string& path, bool isMesh,
                                std::unique_lock<std::mutex>& lock) {
    const auto found = jobs_.find(path);
    if (found == jobs_.end() || found->second->isMesh != isMesh) {
        return nullptr;
    }
    Job& job = *found->second;
    if (job.state == State::Queued) {
        // Leaving the queue first keeps a worker from starting the same job while run has the lock
        // released.
        std::erase(queued_, &job);
        run(job, lock);
    }
    changed_.wait(lock, [&job] { return job.state == State::Done; });
    return &job;
}

// The last take of a file drops the job and its data.
void ReadAhead::release(Job& job) {
    if (--job.wanted <= 0) {
        jobs_.erase(job.path);
    }
}

template <typename Data>
ReadAhead::Result ReadAhead::takeData(const std::string& path, bool isMesh, Data Job::*data,
                                      Data& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    Job* job = take(path, isMesh, lock);
    if (job == nullptr) {
        return Result::NotQueued;
    }
    // Read before release, which may destroy the job.
    const Result result = job->ok ? Result::Read : Result::Failed;
    // Copies while more takes are to come; the last one moves the data out.
    out = job->wanted > 1 ? job->*data : std::move(job->*data);
    release(*job);
    return result;
}

ReadAhead::Result ReadAhead::takePicture(const std::string& path, PictureData& picture) {
    return takeData(path, false, &Job::picture, picture);
}

ReadAhead::Result ReadAhead::takeMesh(const std::string& path, MeshData& mesh) {
    return takeData(path, true, &Job::mesh, mesh);
}
