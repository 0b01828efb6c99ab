"""The module, the project and the project proxy: codes of every project operation."""

import gc
import os
import pathlib

import pytest

import dadoruvudar
from conftest import shared_network


def test_module_identity():
    assert dadoruvudar.__doc__ == "AqNetwork Python API"
    assert dadoruvudar.WhoAmI() == "AqNetwork Python API"
    assert dadoruvudar.WhoAmI.__doc__ in (None, "", "WhoAmI() -> str\n")


def test_fresh_project_codes():
    p = dadoruvudar.project()
    assert p.guid == "guid: todo"
    assert p.run_solver(0) == 112
    assert p.advance_solver(0) == 0
    assert p.time_step == 0
    assert p.init_solver(True) == 0
    # initialising an empty project does nothing, so the solver is still not ready
    assert p.run_solver(0) == 112
    assert p.run_simulation() == 112
    assert p.open_output("") == 0
    assert p.save_output() == 0
    assert p.write_report() == 310


def test_operations_without_a_result_return_none(tmp_path):
    p = dadoruvudar.project()
    assert p.clear() is None
    assert p.close_output() is None
    assert p.write_summary() is None
    assert p.write_results(0) is None
    assert p.close_report() is None


@pytest.mark.parametrize(
    "name, code",
    [
        ("", 302),  # an empty name is no duplicate of the unset report name; the file is missing
        ("/no/such/folder/net.inp", 302),
    ],
)
def test_load_of_missing_files(name, code):
    p = dadoruvudar.project()
    assert p.load(name) == code
    assert p.force_load(name) == code
    assert p.init_solver(True) == 0  # still empty


def test_report_and_input_names_must_differ(tmp_path, example_inp):
    p = dadoruvudar.project()
    report = tmp_path / "Report.TXT"
    assert p.open_report(str(report)) == 0
    assert report.exists()
    # the same name in other letter case is the same file
    assert p.load(str(tmp_path / "report.txt")) == 301
    p.close_report()


def test_report_on_the_input_file_is_refused(tmp_path, write_inp):
    path = write_inp("[TITLE]\nx\n")
    p = dadoruvudar.project()
    assert p.load(path) == 0
    assert p.open_report(path) == 301
    assert p.write_report() == 310


def test_report_that_cannot_be_opened():
    p = dadoruvudar.project()
    assert p.open_report("/no/such/folder/report.txt") == 303


def test_output_on_the_input_file_is_refused(write_inp):
    path = write_inp("[TITLE]\nx\n")
    p = dadoruvudar.project()
    assert p.load(path) == 0
    assert p.open_output(path) == 301
    assert p.open_output("/no/such/folder/out.bin") == 304


def test_save_that_cannot_write_fails():
    p = dadoruvudar.project()
    assert p.save("/no/such/folder/saved.inp") == 308


def test_proxy_without_project():
    proxy = dadoruvudar.project_proxy()
    assert proxy.get_real_object() == 0
    assert proxy.network() is None
    assert proxy.clear() is None
    for call in (
        lambda: proxy.load("x"),
        lambda: proxy.force_load("x"),
        lambda: proxy.save("x"),
        lambda: proxy.init_solver(True),
        lambda: proxy.run_solver(0),
        lambda: proxy.advance_solver(0),
        lambda: proxy.run_simulation(),
        lambda: proxy.force_run_simulation("x", "y"),
    ):
        assert call() == 1
    assert proxy.current_time == 0
    assert proxy.time_step == 0


def test_proxy_with_an_address_that_names_no_project():
    proxy = dadoruvudar.project_proxy(123456)
    assert proxy.get_real_object() == 123456
    assert proxy.load("x") == 1
    assert proxy.network() is None
    proxy.set_real_object(0)
    assert proxy.get_real_object() == 0


def test_positional_arguments_only():
    p = dadoruvudar.project()
    with pytest.raises(TypeError):
        p.run_solver()
    with pytest.raises(TypeError):
        p.load()


def test_network_and_snapshot_are_kept_while_valid():
    p = dadoruvudar.project()
    net = p.network()
    assert p.network() is net
    snap = p.snapshot()
    assert p.snapshot() is snap
    assert snap.source is net


def test_network_outlives_its_project_object_safely():
    p = dadoruvudar.project()
    net = p.network()
    del p
    gc.collect()
    # the network keeps its project alive, so it is still usable
    assert net is not None


@pytest.mark.parametrize("event", ["clear", "load", "force_load", "force_run_simulation"])
def test_objects_held_across_destruction_fail_cleanly(event, write_inp, tmp_path):
    path = write_inp("[TITLE]\nheld\n")
    p = dadoruvudar.project()
    assert p.load(path) == 0
    net = p.network()
    snap = p.snapshot()
    if event == "clear":
        p.clear()
    elif event == "load":
        p.load(path)
    elif event == "force_load":
        p.force_load(path)
    else:
        p.force_run_simulation(path, str(tmp_path / "r.txt"))
    with pytest.raises(RuntimeError, match="no longer valid"):
        snap.source
    # a new network object describes the engine as it is now
    fresh = p.network()
    assert fresh is not net
    assert p.snapshot() is not snap


def test_a_report_whose_writes_fail_fails_without_ending_the_process(tmp_path, example_inp):
    """Writes that fail leave the report stream failed; closing it and destroying the project
    must still not throw or abort. The child may not grow any file once the run is done, so
    every later report write fails as on a full disk."""
    import subprocess
    import sys
    import os
    script = (
        "import resource, signal\n"
        "import dadoruvudar as d\n"
        f"p = d.project(); p.load({example_inp!r}); p.open_report({str(tmp_path / 'a.rpt')!r})\n"
        "p.open_output(''); code = p.run_simulation()\n"
        "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
        "resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY))\n"
        "p.write_summary(); print(code, p.write_report())\n"
        f"p.close_report(); p.open_report({str(tmp_path / 'b.rpt')!r}); p.write_summary(); del p\n"
        "print('survived')\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    codes, last = done.stdout.split("\n")[:2]
    assert codes == "0 309"
    assert last == "survived"


def test_a_process_forked_during_a_run_goes_on_running_and_ends():
    """A process forked between the steps of a run (say by a pool of worker processes) has the
    projects but none of the threads that bring a fresh run's memory in: in the copy, the
    inherited run is cleared and a new one runs to its end, and the copy and the original both
    end normally. Run in a fresh interpreter, whose first run takes fresh memory."""
    import subprocess
    import sys
    network = shared_network("c-town.inp")
    script = (
        "import os, time\n"
        "import dadoruvudar as d\n"
        f"a = d.project(); assert a.load({network!r}) == 0; assert a.init_solver(0) == 0\n"
        "for _ in range(5): a.run_solver(0); a.advance_solver(0)\n"
        "child = os.fork()\n"
        "if child == 0:\n"
        f"    b = d.project(); assert b.load({network!r}) == 0; assert b.init_solver(0) == 0\n"
        "    a.clear()\n"
        "    ok = b.run_simulation() == 0 and len(b.snapshot().node_results(288)) == 396\n"
        "    del b\n"
        "    os._exit(0 if ok else 3)\n"
        "deadline = time.monotonic() + 60\n"
        "while True:\n"
        "    done, status = os.waitpid(child, os.WNOHANG)\n"
        "    if done: break\n"
        "    if time.monotonic() > deadline: os.kill(child, 9); os.waitpid(child, 0); raise SystemExit('hung')\n"
        "    time.sleep(0.01)\n"
        "print(os.waitstatus_to_exitcode(status))\n"
        "while True:\n"
        "    a.run_solver(0); a.advance_solver(0)\n"
        "    if a.time_step == 0: break\n"
        "print(a.current_time)\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=dict(os.environ), timeout=240)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["0", "86400"]


def test_clearing_the_network_makes_held_results_stale(example_inp):
    p = dadoruvudar.project()
    assert p.load(example_inp) == 0
    assert p.run_simulation() == 0
    result = p.snapshot().node_results(0).at(0)
    assert result.pressure > 0
    p.network().clear()
    with pytest.raises(RuntimeError, match="no longer valid"):
        result.pressure


def test_no_spelling_of_a_file_of_the_project_is_written_over(write_inp, tmp_path):
    text = "[TITLE]\nkeep me\n"
    inp = pathlib.Path(write_inp(text))
    (tmp_path / "link.inp").symlink_to(inp)
    p = dadoruvudar.project()
    assert p.load(str(inp)) == 0
    for name in (str(tmp_path / "." / "net.inp"), str(tmp_path / "link.inp"),
                 os.path.relpath(inp)):
        assert p.open_output(name) == 301, name
        assert p.open_report(name) == 301, name
    assert inp.read_text() == text
    report, results = tmp_path / "report.txt", tmp_path / "out.bin"
    assert p.open_report(str(report)) == 0
    assert p.open_output(str(results)) == 0
    banner = report.read_text()
    assert p.save(str(tmp_path / "." / "report.txt")) == 301
    assert p.save(str(tmp_path / "." / "out.bin")) == 301
    assert report.read_text() == banner
    assert p.save(str(tmp_path / "link.inp")) == 0, "saving over the loaded input is allowed"
    assert (tmp_path / "link.inp").is_symlink()


@pytest.fixture
def moving_folder(tmp_path, monkeypatch):
    """Runs the test from tmp_path, which has a folder "sub"; the working folder is restored
    afterwards."""
    (tmp_path / "sub").mkdir()
    monkeypatch.chdir(tmp_path)
    return tmp_path


# A name given before a change of working folder still means the file it meant then; another
# spelling of it from the new folder is the same file.
@pytest.mark.parametrize(
    "before, after",
    [
        (None, ("open_report", "../net.inp")),
        (None, ("open_output", "../net.inp")),
        (("open_report", "rep.txt"), ("open_output", "../rep.txt")),
        (("open_output", "out.bin"), ("open_report", "../out.bin")),
        (("open_report", "rep.txt"), ("save", "../rep.txt")),
        (("open_output", "out.bin"), ("save", "../out.bin")),
        (("open_report", "rep.txt"), ("load", "../rep.txt")),
        (("open_output", "out.bin"), ("load", "../out.bin")),
    ],
    ids=["input-report", "input-results", "report-results", "results-report", "save-report",
         "save-results", "load-report", "load-results"],
)
def test_a_relative_name_keeps_its_file_after_a_change_of_folder(moving_folder, example_inp,
                                                                 before, after):
    (moving_folder / "net.inp").write_bytes(pathlib.Path(example_inp).read_bytes())
    p = dadoruvudar.project()
    assert p.load("net.inp") == 0
    if before:
        assert getattr(p, before[0])(before[1]) == 0
    kept = {f.name: f.read_bytes() for f in moving_folder.iterdir() if f.is_file()}
    os.chdir("sub")
    assert getattr(p, after[0])(after[1]) == 301
    assert {f.name: f.read_bytes() for f in moving_folder.iterdir() if f.is_file()} == kept
    assert not any((moving_folder / "sub").iterdir())


def test_the_same_relative_name_in_another_folder_is_another_file(moving_folder, example_inp):
    inp = moving_folder / "net.inp"
    inp.write_bytes(pathlib.Path(example_inp).read_bytes())
    p = dadoruvudar.project()
    assert p.load("net.inp") == 0
    assert p.open_output("out.bin") == 0
    os.chdir("sub")
    assert p.open_report("net.inp") == 0
    assert inp.read_bytes() == pathlib.Path(example_inp).read_bytes()
    # The results are read back from the file they were written to.
    assert p.run_simulation() == 0
    assert p.write_report() == 0
    assert not (moving_folder / "sub" / "out.bin").exists()


@pytest.mark.parametrize(
    "text, code, nodes",
    [
        ("; only comments\n\n", 0, 0),
        ("J1 10\nJ2 20\n", 200, 0),  # data without any header is no input file
        ("\ufeff[JUNCTIONS]\nJ1 10\n", 0, 1),  # a byte-order mark before the first header
    ],
)
def test_what_a_load_reads(tmp_path, text, code, nodes):
    p = dadoruvudar.project()
    path = tmp_path / "net.inp"
    path.write_text(text, encoding="utf-8")
    assert p.load(str(path)) == code
    assert p.network().count(dadoruvudar.element.element_type.NODE) == nodes


def test_a_folder_is_no_input_file(tmp_path):
    p = dadoruvudar.project()
    assert p.load(str(tmp_path)) == 302
    assert p.force_load(str(tmp_path)) == 302


@pytest.mark.skipif(not os.path.exists("/proc/self/mem"), reason="no /proc/self/mem")
def test_a_file_whose_reads_fail_is_no_input_file():
    # A regular file that cannot be read: a failed read is no end of the file.
    p = dadoruvudar.project()
    assert p.load("/proc/self/mem") == 302
    assert p.force_load("/proc/self/mem") == 302


@pytest.mark.parametrize(
    "text, kept",
    [
        ("[JUNCTIONS]\nJ1 10\nJ1 20\n[RESERVOIRS]\nR1 50\n[PIPES]\nP1 R1 J1 100 10 100\n", False),
        ("[JUNK]\n[JUNCTIONS]\nJ1 10\n[RESERVOIRS]\nR1 50\n[PIPES]\nP1 R1 J1 100 10 100\n", False),
        ("[JUNCTIONS]\nJ1 x\n[RESERVOIRS]\nR1 50\n[PIPES]\nP1 R1 J1 100 10 100\n", True),
    ],
    ids=["duplicate name", "unknown header", "bad number"],
)
def test_force_load_keeps_a_network_only_after_faults_of_the_property_pass(write_inp, tmp_path,
                                                                           text, kept):
    p = dadoruvudar.project()
    assert p.force_load(write_inp(text)) == 200
    net = p.network()
    saved = tmp_path / "saved.inp"
    if kept:
        assert net.node("R1").elevation == 50.0
        assert p.save(str(saved)) == 0
        return
    assert net.count(dadoruvudar.element.element_type.NODE) == 0
    assert net.count(dadoruvudar.element.element_type.LINK) == 0
    assert p.save(str(saved)) == 308
    assert not saved.exists()
