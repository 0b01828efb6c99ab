"""Ctrl-C during a run: the run stops between two time steps, KeyboardInterrupt reaches the
caller, and the project is left as after a failed run (the periods recorded so far, ready for a
new init_solver)."""

import signal

import pytest

import dadoruvudar as d

# Hourly reports over 2000 hours of one-second steps: seven million steps, seconds of work, so
# an interrupt a few milliseconds in always lands inside the run.
LONG_RUN = """
[JUNCTIONS]
J1  0  1
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
[TIMES]
DURATION 2000:00
HYDRAULIC TIMESTEP 0:00:01
REPORT TIMESTEP 1:00
[OPTIONS]
UNITS CFS
"""


def periods(p):
    count = 0
    while True:
        try:
            p.snapshot().node_results(count)
        except IndexError:
            return count
        count += 1


@pytest.fixture
def ctrl_c_soon():
    """Delivers what Ctrl-C delivers (KeyboardInterrupt from the signal handler) 20 ms later."""

    def interrupt(signum, frame):
        signal.default_int_handler(signal.SIGINT, frame)

    previous = signal.signal(signal.SIGALRM, interrupt)

    def arm():
        signal.setitimer(signal.ITIMER_REAL, 0.02)

    yield arm
    signal.setitimer(signal.ITIMER_REAL, 0)
    signal.signal(signal.SIGALRM, previous)


@pytest.mark.parametrize("run", ["run_simulation", "force_run_simulation"])
def test_ctrl_c_stops_the_run_between_time_steps(write_inp, ctrl_c_soon, run):
    path = write_inp(LONG_RUN)
    p = d.project()
    assert p.load(path) == 0
    ctrl_c_soon()
    with pytest.raises(KeyboardInterrupt):
        if run == "run_simulation":
            p.run_simulation()
        else:
            p.force_run_simulation(path, "")
    assert 0 < p.current_time < 2000 * 3600
    # The steps reached so far are kept; a run left unfinished keeps its periods in the
    # snapshot that run_simulation refreshes.
    if run == "run_simulation":
        assert 1 <= periods(p) < 2001


def test_an_interrupted_project_runs_again_from_the_start(write_inp, ctrl_c_soon):
    p = d.project()
    assert p.load(write_inp(LONG_RUN)) == 0
    ctrl_c_soon()
    with pytest.raises(KeyboardInterrupt):
        p.run_simulation()
    # A new run of a shorter horizon on the same project completes with every period.
    p.network().options.set(d.options.time_option.TOTAL_DURATION, 3 * 3600)
    p.network().options.set(d.options.time_option.HYD_STEP, 3600)
    assert p.run_simulation() == 0
    assert periods(p) == 4
    assert p.current_time == 3 * 3600
