"""What a user sees of a time that goes on unbalanced, and where the reasons of a failure go."""

import ctypes
import warnings

import pytest

import dadoruvudar as d
from conftest import EXAMPLES

# A pump feeding a loop allowed two trials (the first time is unbalanced), and a tank at its
# minimum as the only source of a junction's demand (every time is); both say CONTINUE.
TWO_TRIALS = (EXAMPLES / "pump_loop_two_trials.inp").read_text()
EMPTY_TANK = (EXAMPLES / "empty_tank.inp").read_text()


def stopping(text):
    return text.replace("Unbalanced Continue", "Unbalanced Stop")


MESSAGE = "network is unbalanced at 0:00:00; flows and pressures may not be correct"


def loaded(write_inp, text):
    project = d.project()
    assert project.load(write_inp(text)) == 0
    return project


def step_by_step(p):
    codes = [p.init_solver(True)]
    while True:
        codes.append(p.run_solver(0))
        codes.append(p.advance_solver(0))
        if p.time_step == 0:
            return codes


@pytest.mark.parametrize("text", [TWO_TRIALS, EMPTY_TANK], ids=["trials", "empty tank"])
@pytest.mark.parametrize("how", ["run_simulation", "run_solver"])
def test_unbalanced_time_warns_and_the_run_goes_on(write_inp, text, how):
    p = loaded(write_inp, text)
    with pytest.warns(RuntimeWarning) as caught:
        if how == "run_simulation":
            assert p.run_simulation() == 0
        else:
            assert set(step_by_step(p)) == {0}, "return codes do not change"
    messages = [str(w.message) for w in caught if issubclass(w.category, RuntimeWarning)]
    assert MESSAGE in messages
    assert messages.count(MESSAGE) == 1, "once per unbalanced time"
    assert p.current_time == 7200, "the run reaches its end"


def test_force_run_simulation_warns(write_inp, tmp_path):
    p = d.project()
    with pytest.warns(RuntimeWarning, match="unbalanced at 0:00:00"):
        assert p.force_run_simulation(write_inp(EMPTY_TANK),
                                      str(tmp_path / "r.rpt")) == 0


@pytest.mark.parametrize("text", [TWO_TRIALS, EMPTY_TANK], ids=["trials", "empty tank"])
def test_unbalanced_time_under_stop_ends_the_run(write_inp, text):
    p = loaded(write_inp, stopping(text))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert p.run_simulation() == 110
    assert p.current_time == 0


def test_warning_made_an_error_stops_the_run_there(write_inp):
    p = loaded(write_inp, EMPTY_TANK)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning, match="unbalanced at 0:00:00"):
            p.run_simulation()
    # As after a failed run: the run is over at that time and its first period is kept.
    assert p.current_time == 0
    assert p.time_step == 0
    assert p.run_solver(0) == 0 and p.advance_solver(0) == 0 and p.time_step == 0
    assert len(p.snapshot().node_results(0)) == 2, "the period of that time is kept"
    with pytest.raises(IndexError):
        p.snapshot().node_results(1)


def test_report_holds_the_reasons_of_a_failed_load(write_inp, tmp_path):
    report = tmp_path / "run.rpt"
    p = d.project()
    assert p.open_report(str(report)) == 0
    bad = "[JUNCTIONS]\nJ1  0  10\nJ2  abc  10\n[RESERVOIRS]\nR1  100\n[PIPES]\n" \
          "P1  R1  J1  100  300  130\nP2  J1  Jx  100  300  130\n"
    assert p.load(write_inp(bad)) == 200
    assert p.write_report() == 310
    p.close_report()
    text = report.read_text()
    assert "INVALID NUMBER abc at following line of [JUNCTION] section:\nJ2  abc  10" in text
    assert "UNDEFINED OBJECT Jx at following line of [PIPE] section:\nP2  J1  Jx" in text


def test_report_names_the_closed_link_of_a_halted_run(write_inp, tmp_path):
    report = tmp_path / "run.rpt"
    p = d.project()
    assert p.load(write_inp(stopping(EMPTY_TANK))) == 0
    assert p.open_report(str(report)) == 0
    assert p.run_simulation() == 110
    p.close_report()
    text = report.read_text()
    assert "Closed link P1 carries" in text
    assert "SYSTEM ERROR 110: HYDRAULIC SOLVER FAILURE" in text


def proxy_over(project):
    """A proxy given the project's C++ address, read from the bound object (the value pointer
    follows the object header); skipped when the binding keeps its objects otherwise."""
    header = 2 * ctypes.sizeof(ctypes.c_ssize_t)
    proxy = d.project_proxy(ctypes.c_void_p.from_address(id(project) + header).value or 0)
    if proxy.network() is None:
        pytest.skip("no address of the project to give a proxy")
    return proxy


def unbalanced_messages(caught):
    return [str(w.message) for w in caught if issubclass(w.category, RuntimeWarning)]


@pytest.mark.parametrize("how", ["run_simulation", "force_run_simulation", "run_solver"])
def test_proxy_runs_warn_once_per_unbalanced_time(write_inp, tmp_path, how):
    p = loaded(write_inp, EMPTY_TANK)
    proxy = proxy_over(p)
    with pytest.warns(RuntimeWarning) as caught:
        if how == "run_simulation":
            assert proxy.run_simulation() == 0
        elif how == "force_run_simulation":
            assert proxy.force_run_simulation(write_inp(EMPTY_TANK),
                                              str(tmp_path / "r.rpt")) == 0
        else:
            assert set(step_by_step(proxy)) == {0}
    # Step by step, run_solver meets every time of the run.
    times = ["0:00:00", "1:00:00", "2:00:00"]
    expected = [f"network is unbalanced at {t}; flows and pressures may not be correct"
                for t in times]
    assert unbalanced_messages(caught) == expected
    # The project's own runs still warn.
    with pytest.warns(RuntimeWarning, match="unbalanced at 0:00:00"):
        assert p.run_simulation() == 0


def test_warning_made_an_error_stops_a_proxy_run_there(write_inp):
    p = loaded(write_inp, EMPTY_TANK)
    proxy = proxy_over(p)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning, match="unbalanced at 0:00:00"):
            proxy.run_simulation()
    assert proxy.current_time == 0 and proxy.time_step == 0
    assert len(p.snapshot().node_results(0)) == 2, "the period of that time is kept"
