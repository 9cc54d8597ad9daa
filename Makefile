# The same commands as ./vertolan.sh, for those who type make.
.PHONY: run test bench deps clean

run:
	./vertolan.sh run $(ARGS)

test:
	./vertolan.sh test

bench:
	./vertolan.sh bench

deps:
	scripts/install-deps.sh program tests

clean:
	rm -rf build build-asan build-fuzz
