#pragma once

#include <atomic>
#include <vector>

/**
    A rule that greys controls by the values of state parameters. In all-mode the controls are
    shown unless some state denies; in any-mode only while some state allows. A state with
    accepted values allows exactly those; one without allows any value other than 0 in
    all-mode and any value above 0 in any-mode (a negative value counts as on in the first and
    as off in the second).

    Threads: the editor's parameter listener writes a state's current and then the group's
    dirty flag (release) on whichever thread changed the parameter; the editor's tick takes
    dirty (acquire) and evaluates on the message thread. The rest is set up once.
*/
struct ParameterGroup
{
    struct StateParameter
    {
        StateParameter(int parameterIndex, std::vector<int> values);
        StateParameter(const StateParameter& other);
        StateParameter& operator=(const StateParameter& other);

        /** Whether this state lets the group show its controls, in the group's mode. */
        bool allows(bool anyMode) const;

        int parameterIndex;
        /** Accepted values; empty: see the group. */
        std::vector<int> values;
        /** The state parameter's last value as an integer. */
        std::atomic<int> current { 0 };
    };

    ParameterGroup(std::vector<StateParameter> states, std::vector<int> controlledIndices, bool anyMode);

    /** Whether the controls are shown (true) or greyed; a group without states is shown in
        all-mode and greyed in any-mode. [message thread] */
    bool isShown() const;

    std::vector<StateParameter> states;
    /** The parameter indices whose controls the group greys. */
    std::vector<int> controlledIndices;
    bool anyMode = false;
    std::atomic<bool> dirty { false };
};
