"""The module's docstring signatures name Python classes, never the C++ types behind them."""

import inspect

import dadoruvudar as d

CPP_NAMES = ("AqNetwork::", "std::")


def documented(scope, name=None, seen=None):
    """Yields (qualified name, docstring) of every function, method and property accessor reachable
    from the module: its functions, its classes and the classes nested in them (enumerations)."""
    seen = set() if seen is None else seen
    name = name or scope.__name__
    for key, member in vars(scope).items():
        if key.startswith("__") and key not in ("__init__", "__iter__", "__len__", "__getitem__",
                                                "__setitem__", "__eq__", "__int__", "__index__"):
            continue
        qualified = f"{name}.{key}"
        if isinstance(member, type):
            if member in seen or not member.__module__.startswith("dadoruvudar"):
                continue
            seen.add(member)
            yield qualified, member.__doc__ or ""
            yield from documented(member, qualified, seen)
        elif isinstance(member, property):
            for accessor in (member.fget, member.fset):
                if accessor is not None:
                    yield qualified, accessor.__doc__ or ""
        elif isinstance(member, (staticmethod, classmethod)):
            yield qualified, member.__func__.__doc__ or ""
        elif callable(member) or inspect.isroutine(member):
            yield qualified, getattr(member, "__doc__", "") or ""


def test_the_walk_reaches_every_class_and_function():
    names = {qualified for qualified, _ in documented(d)}
    for expected in ("dadoruvudar.network.find_trees", "dadoruvudar.control_vector.at",
                     "dadoruvudar.junction.demands", "dadoruvudar.validate_inp_file",
                     "dadoruvudar.district_metering_area.generate_from",
                     "dadoruvudar.node.node_type", "dadoruvudar.string_vector.at"):
        assert expected in names, expected
    classes = [member for member in vars(d).values() if isinstance(member, type)]
    assert len(classes) == 57


def test_no_docstring_signature_names_a_cpp_type():
    faults = [f"{qualified}: {line.strip()}"
              for qualified, doc in documented(d)
              for line in doc.splitlines()
              if any(cpp in line for cpp in CPP_NAMES)]
    assert faults == [], "\n".join(faults)
