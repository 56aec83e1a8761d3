#pragma once

#include "store/damagereport.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Work a start-up hands to one other thread while it builds its window: reading bases from their
// files, and anything else that needs no widget. The worker takes the jobs in the order they were
// queued; a job it has not begun when its result is wanted is done by the thread that wants it,
// which would otherwise only wait. Each base is read as a copy of its own, so nothing the
// starting thread touches meanwhile is shared with the worker.
class ReadAhead
{
    // Whoever claims a job first does it: the worker, or the thread that wants its result.
    struct Job {
        std::atomic_flag claimed;
        std::function<void()> run;
        void runOnce()
        {
            if (!claimed.test_and_set())
                run();
        }
    };

public:
    template <typename T>
    class Result
    {
    public:
        // Once only: the result, done here if the worker has not begun it.
        T take()
        {
            job->runOnce();
            return future.get();
        }

    private:
        friend class ReadAhead;
        std::shared_ptr<Job> job;
        std::future<T> future;
    };

    template <typename Base>
    struct Read {
        Base base;
        DamageReport report;
    };

    // A base being read.
    template <typename Base>
    class Pending
    {
    public:
        // Once only: hands the base over as read. What the reading kept aside is told to `report`
        // (may be null), which the base keeps for its later reads.
        void takeInto(Base &target, DamageReport *report)
        {
            Read<Base> read = result.take();
            target = std::move(read.base);
            target.setDamageReport(report);
            if (report)
                report->append(read.report);
        }

    private:
        friend class ReadAhead;
        Result<Read<Base>> result;
    };

    ReadAhead() = default;
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;
    // Waits for a job still running: it works on a copy, but on files too.
    ~ReadAhead()
    {
        if (worker.joinable())
            worker.join();
    }

    // Queues a job whose result is wanted later.
    template <typename Work>
    auto run(Work work) -> Result<decltype(work())>
    {
        using T = decltype(work());
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        Result<T> result;
        result.future = task->get_future();
        result.job = std::make_shared<Job>();
        result.job->run = [task] { (*task)(); };
        jobs.push_back(result.job);
        return result;
    }

    // Queues reading `base`, which brings its path; `read` is how it reads its file. Its damage
    // report is not used.
    template <typename Base, typename ReadFile>
    Pending<Base> read(Base base, ReadFile readFile)
    {
        Pending<Base> pending;
        pending.result = run([base = std::move(base), readFile = std::move(readFile)]() mutable {
            Read<Base> read{std::move(base), {}};
            read.base.setDamageReport(&read.report);
            readFile(read.base);
            return read;
        });
        return pending;
    }
    template <typename Base>
    Pending<Base> read(Base base)
    {
        return read(std::move(base), [](Base &base) { base.readBase(); });
    }

    // Starts the worker on the jobs queued so far; nothing is queued after.
    void start()
    {
        worker = std::thread([jobs = std::move(jobs)] {
            for (const std::shared_ptr<Job> &job : jobs)
                job->runOnce();
        });
    }

private:
    std::vector<std::shared_ptr<Job>> jobs;
    std::thread worker;
};
