/*
 * Joins several approval functions into one answer, by unanimity or by the last reply.
 */
#include "framework/events/TryerDelegate.h"

namespace Ordvane {

TryerDelegate& TryerDelegate::Add(const TryerDelegate& other)
{
    // Copy first: `other` may be *this.
    std::vector<Function> functions = other.m_Functions;
    m_Functions.insert(m_Functions.end(), functions.begin(), functions.end());
    return *this;
}

bool TryerDelegate::AllApprove() const
{
    // Without this check the loop would be skipped and an empty list would approve.
    if (m_Functions.empty())
        return false;
    for (const Function& f : m_Functions)
        if (!f())
            return false;
    return true;
}

bool TryerDelegate::InvokeAll() const
{
    // Each answer overwrites the one before: false then true gives true, where AllApprove gives
    // false.
    bool answer = false;
    for (const Function& f : m_Functions)
        answer = f();
    return answer;
}

} // namespace Ordvane
